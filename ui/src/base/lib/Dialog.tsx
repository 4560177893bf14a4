import { X } from "lucide-react";
import { createContext, useContext, useId, type CSSProperties, type ReactNode } from "react";
import { useEscapeToClose } from "./escapeToClose";
import { Presence } from "./Presence";

// The frame every dialog of the page is drawn in: a dimmed backdrop on its stacking layer, the
// glass panel, Escape and backdrop clicks closing it. Each dialog keeps its own sizes and spacing
// through the class names it passes.

interface DialogFrame {
  titleId: string;
  close: () => void;
}

const FrameContext = createContext<DialogFrame>({ titleId: "", close: () => {} });

export interface DialogProps {
  open: boolean;
  /** Escape, a click on the backdrop and the header's close button. */
  onClose: () => void;
  /** Stacking order of the backdrop; Escape goes to the open dialog on the highest layer. */
  layer: number;
  /** How the backdrop dims the page and how far the panel keeps from the window's edge. */
  backdrop?: string;
  backdropTestId?: string;
  /** Classes of the panel (size and layout); "glass-panel" is always there. */
  className: string;
  style?: CSSProperties;
  /** An accessible name when no heading names the dialog. */
  label?: string;
  /** The id of the heading that names the dialog, when the dialog draws its own instead of a `DialogHeader`. */
  titleId?: string;
  /** What Escape does instead of closing; none for a dialog whose half-typed content Escape must not throw away. */
  onEscape?: (() => void) | null;
  /** The panel fades and grows in when it opens. */
  animated?: boolean;
  /** Attributes of the panel element (test ids, data- and lang attributes). */
  panelAttributes?: Record<string, string | undefined>;
  children: ReactNode;
}

const DIM_BLURRED = "bg-scrim/70 p-4 dim-blur";
export const DIM = "bg-scrim/50";

/** A modal dialog; closed, it renders nothing. */
export function Dialog({
  open,
  onClose,
  layer,
  backdrop = DIM_BLURRED,
  backdropTestId,
  className,
  style,
  label,
  titleId: ownTitleId,
  onEscape = onClose,
  animated,
  panelAttributes,
  children,
}: DialogProps) {
  const headerTitleId = useId();
  const titleId = ownTitleId ?? headerTitleId;
  useEscapeToClose(open && onEscape !== null, () => onEscape?.(), layer);
  if (!open) return null;
  const naming = label === undefined ? { "aria-labelledby": titleId } : { "aria-label": label };
  const panel = {
    role: "dialog",
    "aria-modal": true,
    ...naming,
    ...panelAttributes,
    className: `glass-panel ${className}${animated ? " enter-dialog" : ""}`,
    style,
  };
  return (
    <div
      data-testid={backdropTestId}
      className={`fixed inset-0 flex items-center justify-center ${backdrop}`}
      style={{ zIndex: layer }}
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <FrameContext.Provider value={{ titleId, close: onClose }}>
        <div {...panel}>{children}</div>
      </FrameContext.Provider>
    </div>
  );
}

export interface SideSheetProps {
  open: boolean;
  /** A click on the backdrop and the header's close button. */
  onClose: () => void;
  /** Stacking order of the sheet; its backdrop sits just below. */
  layer: number;
  backdropTestId?: string;
  /** Attributes of the sheet element (test ids). */
  panelAttributes?: Record<string, string | undefined>;
  children: ReactNode;
}

/**
 * A panel that slides in from the left edge and leaves the page usable beside it: not modal, no
 * Escape, and a backdrop only on narrow windows, where the sheet covers the page anyway.
 */
export function SideSheet({ open, onClose, layer, backdropTestId, panelAttributes, children }: SideSheetProps) {
  const titleId = useId();
  return (
    <Presence<HTMLElement> show={open} exitMs={250}>
      {(leaving, ref) => (
        <>
          <div
            className={`fixed inset-0 bg-scrim/40 md:hidden ${leaving ? "exit-fade" : "enter-fade"}`}
            style={{ zIndex: layer - 10 }}
            data-testid={backdropTestId}
            onClick={onClose}
          />
          <aside
            ref={ref}
            aria-labelledby={titleId}
            {...panelAttributes}
            className={`glass-panel glass-side fixed top-0 bottom-0 left-0 flex w-80 flex-col ${leaving ? "exit-slide" : "enter-slide"}`}
            style={{ zIndex: layer }}
          >
            <FrameContext.Provider value={{ titleId, close: onClose }}>{children}</FrameContext.Provider>
          </aside>
        </>
      )}
    </Presence>
  );
}

export interface DialogCloseProps {
  label: string;
  /** The tooltip; none when left out. */
  title?: string;
  className?: string;
  testId?: string;
  /** The button's content; an X icon of 16 pixels by default. */
  children?: ReactNode;
}

/** The dialog's close button. */
export function DialogClose({ label, title, className, testId, children }: DialogCloseProps) {
  const { close } = useContext(FrameContext);
  return (
    <button type="button" data-testid={testId} aria-label={label} title={title} onClick={close} className={className}>
      {children ?? <X size={16} aria-hidden />}
    </button>
  );
}

export interface DialogHeaderProps {
  title: ReactNode;
  close: DialogCloseProps;
  className: string;
  titleClassName: string;
  /** Controls between the title and the close button. */
  children?: ReactNode;
}

/** The title line: the heading that names the dialog, optional controls, the close button. */
export function DialogHeader({ title, close, className, titleClassName, children }: DialogHeaderProps) {
  const { titleId } = useContext(FrameContext);
  return (
    <div className={className}>
      <h2 id={titleId} className={titleClassName}>
        {title}
      </h2>
      {children}
      <DialogClose {...close} />
    </div>
  );
}
