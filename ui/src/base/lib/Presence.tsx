import { useRef, type ReactNode, type RefObject } from "react";
import { Transition } from "react-transition-group";

export interface PresenceProps<T extends HTMLElement> {
  show: boolean;
  /** How long the exit animation runs; the content is unmounted once it has. */
  exitMs: number;
  /** The content, told whether it is leaving (to draw its exit animation); `ref` goes on its main element. */
  children: (leaving: boolean, ref: RefObject<T | null>) => ReactNode;
}

/**
 * Content that comes and goes with animations: mounted when shown (its entrance is a CSS
 * animation of its own), kept for `exitMs` while it plays its exit animation, then unmounted.
 */
export function Presence<T extends HTMLElement>({ show, exitMs, children }: PresenceProps<T>) {
  const ref = useRef<T>(null);
  return (
    <Transition nodeRef={ref} in={show} timeout={{ enter: 0, exit: exitMs }} mountOnEnter unmountOnExit>
      {(state) => children(state === "exiting", ref)}
    </Transition>
  );
}
