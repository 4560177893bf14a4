import { act, type ReactNode } from "react";
import { createRoot, type Root } from "react-dom/client";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface Mounted {
  container: HTMLDivElement;
  root: Root;
  render(node: ReactNode): void;
  byTestId(id: string): HTMLElement | null;
  all(selector: string): HTMLElement[];
  unmount(): void;
}

/** Renders into a container attached to the document, so outside clicks and focus behave. */
export function mount(node: ReactNode): Mounted {
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  const mounted: Mounted = {
    container,
    root,
    render: (next) => act(() => root.render(next)),
    byTestId: (id) => container.querySelector<HTMLElement>(`[data-testid="${id}"]`),
    all: (selector) => Array.from(container.querySelectorAll<HTMLElement>(selector)),
    unmount: () => {
      act(() => root.unmount());
      container.remove();
    },
  };
  mounted.render(node);
  return mounted;
}

export function click(element: Element | null): void {
  if (!element) throw new Error("nothing to click");
  act(() => (element as HTMLElement).click());
}
