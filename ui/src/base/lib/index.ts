export { ListenerSet, createSharedValue, useSharedValue, type Listener, type SharedValue } from "./sharedValue";
export { readLocal, writeLocal, removeLocal, keepLocalAside } from "./localStore";
export { useEscapeToClose } from "./escapeToClose";
export { Dialog, DialogClose, DialogHeader, SideSheet, DIM, type DialogProps } from "./Dialog";
export { Presence, type PresenceProps } from "./Presence";
export { afterFirstPaint, resetFirstPaint, useFirstPaintDone, FIRST_PAINT_WAIT_MS } from "./afterFirstPaint";
export { deferredModule, useDeferredModule, type DeferredModule } from "./deferredModule";
