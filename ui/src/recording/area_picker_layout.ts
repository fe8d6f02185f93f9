/** Where each part of a picker window goes and what it says, in the window's own points. */
import type { Rect, Size } from './area_geometry';
import { toPixels } from './area_geometry';
import type { AreaSettings } from './area_settings';
import type { PickerDisplay, PickerPurpose } from './picker_query';
import { KEYS } from '../common/platform_names';

export const CONFIRM_BAR_HEIGHT = 48;
const CONFIRM_BAR_HALF_WIDTH = 158;
const CENTRE_HINT_MIN: Size = { width: 320, height: 120 };

const BUTTON_LABELS: Readonly<Record<PickerPurpose, string>> = {
  record: 'Record this area',
  screenshot: 'Capture',
  text: 'Capture Text',
  scrolling: 'Start Scrolling Capture',
};

export function confirmLabel(purpose: PickerPurpose): string {
  return BUTTON_LABELS[purpose];
}

/** Whether releasing a first draw confirms it at once. */
export function quickCaptureApplies(purpose: PickerPurpose, settings: AreaSettings): boolean {
  return purpose !== 'record' && settings.quickCapture;
}

/** The two lines of the hint shown while there is no area. */
export function hintLines(purpose: PickerPurpose, settings: AreaSettings): [string, string] {
  const verb = purpose === 'text' ? 'read text from' : purpose === 'record' ? 'record' : 'capture';
  const exact = settings.exactSize;
  let first: string;
  if (purpose === 'scrolling') first = 'Drag over the part of the page to capture, then scroll it';
  else if (exact !== null)
    first = `Click to place the ${exact.width} × ${exact.height} px area to ${purpose === 'record' ? 'record' : 'capture'}`;
  else first = `Drag to select the area to ${verb}`;
  const how = quickCaptureApplies(purpose, settings)
    ? `Hold ${KEYS.shift} when releasing to adjust first`
    : `Adjust it, then ${confirmLabel(purpose)} or ${KEYS.enter}`;
  return [first, `On any display · ${how} · Esc to cancel`];
}

/** The size label's text parts, in the window that owns the area. */
export function sizeLabelText(area: Rect, owner: PickerDisplay, settings: AreaSettings): { pixels: Size; larger: boolean } {
  const exact = settings.exactSize;
  const pixels = exact ?? toPixels(area, owner.scale);
  const larger =
    exact !== null &&
    (exact.width / owner.scale > owner.width + 0.5 || exact.height / owner.scale > owner.height + 0.5);
  return { pixels, larger };
}

/** The size label's top-left corner, from the area's corner in the window. */
export function sizeLabelPlace(local: Rect): { left: number; top: number } {
  if (local.y > 30) return { left: local.x - 2, top: local.y - 28 };
  return { left: local.x + 6, top: local.y + 6 };
}

export function centreHint(local: Rect, settings: AreaSettings): string | null {
  if (!(local.width > CENTRE_HINT_MIN.width && local.height > CENTRE_HINT_MIN.height)) return null;
  return settings.exactSize !== null
    ? 'Drag to move · size locked · arrows nudge'
    : `Drag to move · edges and corners resize · arrows nudge, ${KEYS.alt} resizes`;
}

/** The confirm bar's top edge and horizontal centre in a window of `size`. */
export function confirmBarPlace(local: Rect, size: Size): { top: number; centreX: number } {
  const bottom = local.y + local.height;
  let top: number;
  if (bottom + CONFIRM_BAR_HEIGHT + 16 <= size.height) top = bottom + 10;
  else if (local.y - CONFIRM_BAR_HEIGHT - 40 > 0) top = local.y - 10 - CONFIRM_BAR_HEIGHT;
  else top = bottom - 10 - CONFIRM_BAR_HEIGHT;
  const centre = local.x + local.width / 2;
  const centreX = Math.min(Math.max(centre, CONFIRM_BAR_HALF_WIDTH), size.width - CONFIRM_BAR_HALF_WIDTH);
  return { top, centreX };
}
