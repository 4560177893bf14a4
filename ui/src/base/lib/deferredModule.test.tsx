import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { deferredModule, useDeferredModule, type DeferredModule } from "./deferredModule";
import { mount, type Mounted } from "./dom.testutil";

let views: Mounted[] = [];
afterEach(() => {
  for (const view of views) view.unmount();
  views = [];
});

/** A module whose import the test finishes by hand. */
function pendingModule() {
  let finish!: (exports: { word: string }) => void;
  const importer = vi.fn(() => new Promise<{ word: string }>((resolve) => (finish = resolve)));
  return { module: deferredModule(importer), importer, finish: (word: string) => act(async () => finish({ word })) };
}

function Word({ module }: { module: DeferredModule<{ word: string }> }) {
  const exports = useDeferredModule(module);
  return <span>{exports ? exports.word : "waiting"}</span>;
}

describe("deferredModule", () => {
  it("imports once for every caller and holds the exports once they have come", async () => {
    const { module, importer, finish } = pendingModule();
    expect(importer).not.toHaveBeenCalled();
    const first = module.load();
    expect(module.load()).toBe(first);
    expect(module.loaded()).toBeUndefined();
    await finish("ready");
    expect(await first).toEqual({ word: "ready" });
    expect(module.loaded()).toEqual({ word: "ready" });
    expect(importer).toHaveBeenCalledTimes(1);
  });

  it("draws the waiting form until the import has come, then the module; later views draw it at once", async () => {
    const { module, importer, finish } = pendingModule();
    views.push(mount(<Word module={module} />), mount(<Word module={module} />));
    expect(views.map((v) => v.container.textContent)).toEqual(["waiting", "waiting"]);
    expect(importer).toHaveBeenCalledTimes(1);
    await finish("ready");
    expect(views.map((v) => v.container.textContent)).toEqual(["ready", "ready"]);
    // A view made after the import shows the module in its first render, with no waiting form.
    const rendered: string[] = [];
    const Spy = () => {
      const exports = useDeferredModule(module);
      rendered.push(exports?.word ?? "waiting");
      return null;
    };
    views.push(mount(<Spy />));
    expect(rendered).toEqual(["ready"]);
  });
});
