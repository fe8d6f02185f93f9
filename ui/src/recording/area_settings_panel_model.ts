/**
 * What the recorder bar's area settings panel shows and what its edits do: the selected ratio, the
 * size it shows with its unit, the lock's texts, the number fields' commit rule, and the stored
 * area refitted or resized after a change.
 */
import type { AreaSelection } from '../desktop/desktop_api';
import type { Size } from './area_geometry';
import {
  type AreaSettings,
  type AreaState,
  applySettingsToArea,
  areaDisplaySize,
  areaForExactSize,
  editExactSize,
  normalizeExactSize,
  ratioOf,
} from './area_settings';
import type { DisplayEntry } from './capture_targets';
import { PLACES } from '../common/platform_names';

export const RATIO_SIDE_MAX = 100;

/** The size the panel shows: the locked size in pixels, else the current area's size. */
export interface ShownSize extends Size {
  readonly unit: 'px' | 'pt';
}

/** Where the bar stands when a setting changes. */
export interface PanelPlace {
  readonly settings: AreaSettings;
  readonly state: AreaState | null;
  /** The bar's stored area. */
  readonly storedArea: AreaSelection | null;
  readonly pickerOpen: boolean;
  readonly displays: readonly DisplayEntry[];
}

/** What a typed width or height does. */
export type SizeEdit =
  | { readonly kind: 'lock'; readonly size: Size }
  | { readonly kind: 'resize-open'; readonly size: Size }
  | { readonly kind: 'store'; readonly area: AreaSelection; readonly scale: number | null };

export function digitsOnly(text: string): string {
  return text.replace(/[^0-9]/g, '');
}

/** A field's text as the value to commit: a finite number above 0 that differs, rounded and capped. */
export function committedNumber(text: string, current: number | null, maximum: number): number | null {
  if (text.trim() === '') return null;
  const value = Number(text);
  if (!Number.isFinite(value) || !(value > 0) || value === current) return null;
  return Math.min(maximum, Math.round(value));
}

export function isRatioSelected(settings: AreaSettings, id: string): boolean {
  return settings.exactSize === null && settings.ratio === id;
}

export function shownSize(place: PanelPlace): ShownSize | null {
  const locked = place.settings.exactSize;
  if (locked !== null) return { ...locked, unit: 'px' };
  return areaDisplaySize(place.pickerOpen ? place.state?.area ?? null : place.storedArea, place.state, true);
}

function displayScale(state: AreaState | null): number | null {
  return state?.scale !== null && state?.scale !== undefined && state.scale > 1 ? state.scale : null;
}

export function unitText(unit: 'px' | 'pt', state: AreaState | null): string {
  const scale = displayScale(state);
  return scale === null ? unit : `${unit} · @${scale}x`;
}

export function sizeNote(state: AreaState | null): string {
  const scale = displayScale(state);
  const retina = scale === null ? '' : `; on this ${PLACES.hidpi} display 1 pt = ${scale} px`;
  return `Sizes are physical pixels${retina}. A locked size moves but does not resize.`;
}

export function lockTitle(settings: AreaSettings, shown: ShownSize | null): string {
  if (settings.exactSize !== null) return 'Unlock the size';
  if (shown === null) return 'Draw an area first, or pick a preset';
  return `Lock ${shown.width} × ${shown.height}: the area moves but does not resize`;
}

/** The locked size after the lock toggle: none when it was locked, else the shown size. */
export function toggledLock(settings: AreaSettings, shown: ShownSize | null): Size | null | undefined {
  if (settings.exactSize !== null) return null;
  if (shown === null) return undefined;
  return normalizeExactSize(shown);
}

function storedDisplay(place: PanelPlace, area: AreaSelection): { scale: number | null; bounds: Size | null } {
  const scale = place.state?.area?.displayId === area.displayId ? place.state.scale : null;
  const display = place.displays.find((d) => d.id === area.displayId);
  return { scale, bounds: display === undefined ? null : { width: display.width, height: display.height } };
}

/** The stored area refitted to changed settings; null while the picker is open or without an area. */
export function refittedArea(place: PanelPlace): { area: AreaSelection; scale: number | null } | null {
  const area = place.storedArea;
  if (place.pickerOpen || area === null) return null;
  const { scale, bounds } = storedDisplay(place, area);
  return { area: applySettingsToArea(area, place.settings, scale, bounds), scale };
}

export function typedSize(place: PanelPlace, key: 'width' | 'height', value: number): SizeEdit | null {
  const { settings } = place;
  const base = settings.exactSize ?? shownSize(place);
  if (base === null) return null;
  const size = editExactSize(
    { width: base.width, height: base.height },
    key,
    value,
    settings.exactSize === null ? ratioOf(settings) : null,
  );
  if (size === null) return null;
  if (settings.exactSize !== null) return { kind: 'lock', size: normalizeExactSize(size) ?? size };
  if (place.pickerOpen) return { kind: 'resize-open', size };
  const area = place.storedArea;
  if (area === null) return null;
  const { scale, bounds } = storedDisplay(place, area);
  return { kind: 'store', area: areaForExactSize(area, size, scale, bounds), scale };
}
