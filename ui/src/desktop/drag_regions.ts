/** The attribute that makes an element a handle for moving its window. */
export const DRAG_REGION_ATTRIBUTE = 'data-vantorix-drag-region';

const INTERACTIVE = 'button, a, input, textarea, select, [role="button"], [contenteditable="true"]';

/** What a press on the page looks like to the drag regions. */
export interface RegionPress {
  readonly button: number;
  /** The press landed inside an element carrying the attribute. */
  readonly isInRegion: boolean;
  /** The press landed on a control inside that region (it keeps its own click). */
  readonly isOnControl: boolean;
  readonly detail: number;
}

/** Whether a press starts moving the window: a single primary press on a region, not on a control in it. */
export function starts_window_drag(press: RegionPress): boolean {
  return press.button === 0 && press.detail <= 1 && press.isInRegion && !press.isOnControl;
}

/** Presses on drag regions move the window through `startDragging`. Returns the removal. */
export function install_drag_regions(target: Window, startDragging: () => Promise<void>): () => void {
  const onPress = (event: MouseEvent): void => {
    const element = event.target instanceof Element ? event.target : null;
    const region = element?.closest(`[${DRAG_REGION_ATTRIBUTE}]`) ?? null;
    const control = element?.closest(INTERACTIVE) ?? null;
    const press: RegionPress = {
      button: event.button,
      isInRegion: region !== null && region.getAttribute(DRAG_REGION_ATTRIBUTE) !== 'false',
      isOnControl: control !== null && region !== null && region.contains(control),
      detail: event.detail,
    };
    if (!starts_window_drag(press)) return;
    event.preventDefault();
    startDragging().catch(() => undefined);
  };
  target.addEventListener('mousedown', onPress);
  return () => target.removeEventListener('mousedown', onPress);
}
