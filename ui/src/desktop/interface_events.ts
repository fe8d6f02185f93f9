/**
 * The events that windows send one another through the core: the area pickers, the window picker,
 * the countdown, the camera preview and the teleprompter. The core relays no other name from a
 * window (it keeps the same list), so no page can pass for the core.
 */
export const INTERFACE_EVENTS = [
  'area-confirm',
  'area-cancel',
  'area-resize',
  'area-state',
  'area-rect',
  'window-selected',
  'countdown-value',
  'countdown-shown',
  'camera-record',
  'camera-record-reply',
  'teleprompter-status',
  'teleprompter-save',
  'teleprompter-notice',
  'teleprompter-saved',
] as const;

export type InterfaceEvent = (typeof INTERFACE_EVENTS)[number];
