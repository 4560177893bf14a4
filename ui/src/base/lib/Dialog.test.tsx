import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "./dom.testutil";
import { Dialog, DialogHeader } from "./Dialog";

let page: Mounted | undefined;
afterEach(() => page?.unmount());

const escape = () => act(() => void document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));

interface FrameProps {
  name: string;
  open: boolean;
  onClose: () => void;
  onEscape?: (() => void) | null;
  layer?: number;
}

function Frame({ name, open, onClose, onEscape, layer = 50 }: FrameProps) {
  return (
    <Dialog open={open} onClose={onClose} onEscape={onEscape} layer={layer} backdropTestId={name + "-backdrop"} className="p-4">
      <DialogHeader title={name} className="" titleClassName="" close={{ label: "Close " + name }} />
      <p data-testid={name + "-body"}>{name}</p>
    </Dialog>
  );
}

describe("Dialog", () => {
  it("closed, renders nothing and takes no Escape", () => {
    const onClose = vi.fn();
    const other = vi.fn();
    window.addEventListener("keydown", other);
    page = mount(<Frame name="a" open={false} onClose={onClose} />);
    escape();
    window.removeEventListener("keydown", other);
    expect(page.container.innerHTML).toBe("");
    expect(onClose).not.toHaveBeenCalled();
    expect(other).toHaveBeenCalledTimes(1);
  });

  it("is named by its header and closed by the close button and the backdrop, not by a click inside", () => {
    const onClose = vi.fn();
    page = mount(<Frame name="a" open onClose={onClose} />);
    const dialog = page.all('[role="dialog"]')[0];
    expect(document.getElementById(dialog.getAttribute("aria-labelledby")!)!.textContent).toBe("a");
    click(page.byTestId("a-body"));
    expect(onClose).not.toHaveBeenCalled();
    click(page.all('[aria-label="Close a"]')[0]);
    click(page.byTestId("a-backdrop"));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  // b opens first, a after it: on one layer the order of opening counts, not the order on the page;
  // a dialog on a higher layer is on top whenever it opened.
  it.each([
    ["on one layer, the one opened last", 50, ["a", "b"]],
    ["on a higher layer, the one opened first", 100, ["b", "a"]],
  ])("gives Escape to the dialog on top only (%s), then to the one under it", (_, layerOfB, order) => {
    const closed: string[] = [];
    const other = vi.fn();
    document.addEventListener("keydown", other, true);
    const render = (open: { a: boolean; b: boolean }) =>
      page!.render(
        <>
          <Frame name="a" open={open.a} onClose={() => closed.push("a")} />
          <Frame name="b" open={open.b} layer={layerOfB} onClose={() => closed.push("b")} />
        </>,
      );
    page = mount(null);
    render({ a: false, b: true });
    render({ a: true, b: true });
    escape();
    expect(closed).toEqual([order[0]]);
    render({ a: order[0] !== "a", b: order[0] !== "b" });
    escape();
    expect(closed).toEqual(order);
    document.removeEventListener("keydown", other, true);
    expect(other).not.toHaveBeenCalled();
  });

  it("runs a dialog's own Escape action, and none when it has none", () => {
    const onClose = vi.fn();
    const onEscape = vi.fn();
    page = mount(<Frame name="a" open onClose={onClose} onEscape={onEscape} />);
    escape();
    expect(onEscape).toHaveBeenCalledTimes(1);
    page.render(<Frame name="a" open onClose={onClose} onEscape={null} />);
    escape();
    expect(onEscape).toHaveBeenCalledTimes(1);
    expect(onClose).not.toHaveBeenCalled();
  });
});
