import { act } from "react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { ScenarioIcon } from "./ScenarioIcon";
import { ScenarioMenu } from "./ScenarioMenu";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => {
  view?.unmount();
  view = undefined;
});

const button = () => view!.byTestId("scenario-button")!;
const options = () => view!.all('[role="menuitem"]');

it("lists the live scenarios, marking the current one", () => {
  view = mount(<ScenarioMenu currentMode="meeting" onModeChange={() => {}} />);
  expect(button().getAttribute("aria-label")).toBe("Scenario: Business meeting");
  expect(button().getAttribute("aria-expanded")).toBe("false");
  click(button());
  expect(button().getAttribute("aria-expanded")).toBe("true");
  expect(options().map((o) => [o.dataset.value, o.dataset.current])).toEqual([
    ["interview", "false"],
    ["meeting", "true"],
    ["customer-service", "false"],
  ]);
  expect(options()[2].textContent).toBe("SupportProfessional replies to customer questions");
  expect(view.byTestId("scenario-switch-note")).toBeNull();
  click(button());
  expect(options()).toHaveLength(0);
});

it("choosing the current scenario only closes; another one is reported", () => {
  const onModeChange = vi.fn();
  view = mount(<ScenarioMenu currentMode="interview" onModeChange={onModeChange} hasMessages />);
  click(button());
  expect(view.byTestId("scenario-switch-note")!.textContent).toBe("Switching starts a new conversation; this one stays in History");
  click(options()[0]);
  expect(onModeChange).not.toHaveBeenCalled();
  expect(options()).toHaveLength(0);
  click(button());
  click(options()[2]);
  expect(onModeChange).toHaveBeenCalledWith("customer-service");
  expect(options()).toHaveLength(0);
});

it("cannot be opened while listening", () => {
  view = mount(<ScenarioMenu currentMode="interview" onModeChange={() => {}} disabled />);
  expect(button().title).toBe("Stop listening to switch scenarios");
  click(button());
  expect(options()).toHaveLength(0);
});

it("closes on a mouse press outside, not inside", () => {
  view = mount(<ScenarioMenu currentMode="interview" onModeChange={() => {}} />);
  click(button());
  act(() => view!.byTestId("scenario-options")!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true })));
  expect(options()).toHaveLength(3);
  act(() => document.body.dispatchEvent(new MouseEvent("mousedown", { bubbles: true })));
  expect(options()).toHaveLength(0);
});

it.each([
  ["interview", "lucide-target"],
  ["meeting", "lucide-handshake"],
  ["customer-service", "lucide-headphones"],
  ["general", "lucide-message-circle"],
  ["unknown", "lucide-message-circle"],
])("ScenarioIcon %s draws %s", (mode, iconClass) => {
  view = mount(<ScenarioIcon mode={mode} size={20} />);
  const svg = view.container.querySelector("svg")!;
  expect(svg.getAttribute("class")).toContain(iconClass);
  expect(svg.getAttribute("width")).toBe("20");
});
