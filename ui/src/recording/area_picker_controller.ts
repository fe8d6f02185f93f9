/**
 * One picker window's share of the area that all picker windows draw together: the mouse and key
 * gestures, snapping, and the events by which the windows keep one area and one owner.
 */
import type { SelectedArea } from '../desktop/desktop_api';
import {
  applyAspectRatio,
  centreResize,
  containsPoint,
  drawFromDrag,
  fitInBounds,
  type Handle,
  HANDLES,
  handlePoint,
  isArrowKey,
  nudgeRect,
  type Point,
  type Rect,
  resizeByHandle,
  resizeKeepingOrigin,
  type SnapLines,
  snapLines,
  snapMovedRect,
  snapResizeDelta,
  snapValue,
  toPoints,
  whole,
} from './area_geometry';
import {
  areaConstraints,
  type AreaSettings,
  type AreaState,
  type AreaStorage,
  buildAreaState,
  type DisplayArea,
  loadAreaSettings,
  normalizeAreaSettings,
  saveLastArea,
} from './area_settings';
import type { PickerContext, PickerDisplay } from './picker_query';
import { error_text } from '../common/error_text';

export const AREA_STATE = 'area-state';
export const AREA_RECT = 'area-rect';
export const AREA_CONFIRM = 'area-confirm';
export const AREA_CANCEL = 'area-cancel';
export const AREA_RESIZE = 'area-resize';
export type PickerEvent = typeof AREA_STATE | typeof AREA_RECT | typeof AREA_CONFIRM | typeof AREA_CANCEL;

/** Shown in the picker when the core gives no sentence of its own. */
export const COULD_NOT_CLOSE = 'The area picker could not close. Press Esc to try again.';
export const COULD_NOT_USE_AREA = 'This area could not be used. Try again.';

const MIN_KEPT_DRAW = 6;
export const MIN_CONFIRMABLE = 16;
const HANDLE_HIT = 20;

export type PickerMode = 'none' | 'draw' | 'move' | 'resize';

export interface PickerViewState {
  /** The shared area, in global points. */
  readonly area: Rect | null;
  readonly settings: AreaSettings;
  readonly mode: PickerMode;
  readonly adjusted: boolean;
  /** Why the last confirm or cancel did not go through; the picker stays open to try again. */
  readonly failure: string | null;
}

/** What the picker reaches outside itself; the view passes the window's own, tests fakes. */
export interface PickerServices {
  readonly context: PickerContext;
  readonly storage: AreaStorage;
  emit(event: PickerEvent, payload: unknown): void;
  areaSnapTargets(): Promise<unknown>;
  areaSelected(area: SelectedArea): Promise<unknown>;
  closeAreaPicker(): Promise<unknown>;
}

export interface PointerModifiers {
  readonly shift: boolean;
  readonly alt: boolean;
  /** The Super key, which turns snapping off. */
  readonly meta: boolean;
}

type Gesture =
  | { readonly mode: 'draw'; readonly start: Point; readonly bounds: PickerDisplay; readonly before: Rect | null }
  | { readonly mode: 'move'; readonly offset: Point; readonly before: Rect | null; readonly placed: boolean }
  | {
      readonly mode: 'resize';
      readonly start: Point;
      readonly handle: Handle;
      readonly from: Rect;
      readonly bounds: PickerDisplay;
      readonly before: Rect | null;
    };

function isObject(value: unknown): value is Readonly<Record<string, unknown>> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function readRect(value: unknown): Rect | null {
  if (!isObject(value)) return null;
  const { x, y, width, height } = value;
  if (![x, y, width, height].every((n) => typeof n === 'number' && Number.isFinite(n))) return null;
  return { x: x as number, y: y as number, width: width as number, height: height as number };
}

export class AreaPickerController {
  readonly label: string;
  private current: PickerViewState;
  private lines: SnapLines;
  private gesture: Gesture | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly services: PickerServices) {
    const { context } = services;
    this.label = `area-picker-${context.self.id}`;
    const settings = loadAreaSettings(services.storage);
    this.lines = snapLines(context.displays);
    this.current = {
      settings,
      area: context.rect === null ? null : this.normalizeToDisplay(context.rect, settings),
      mode: 'none',
      adjusted: context.rect !== null && !context.restored,
      failure: null,
    };
  }

  get state(): PickerViewState {
    return this.current;
  }

  get context(): PickerContext {
    return this.services.context;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Loads the windows to snap to and, in the first display's window, announces the area. */
  async start(): Promise<void> {
    if (this.isFirstWindow()) this.announce(this.current.area);
    try {
      const targets = await this.services.areaSnapTargets();
      const rects = Array.isArray(targets) ? targets.map(readRect).filter((r): r is Rect => r !== null) : [];
      this.lines = snapLines([...this.context.displays, ...rects]);
    } catch {
      // The display edges still snap.
    }
  }

  // ---- displays and ownership

  displayOfPoint(point: Point): PickerDisplay {
    const { displays } = this.context;
    const containing = displays.find((d) => containsPoint(d, point));
    if (containing !== undefined) return containing;
    let nearest = displays[0] ?? this.context.self;
    let best = Infinity;
    for (const d of displays) {
      const distance = Math.hypot(d.x + d.width / 2 - point.x, d.y + d.height / 2 - point.y);
      if (distance < best) {
        best = distance;
        nearest = d;
      }
    }
    return nearest;
  }

  displayOfRect(rect: Rect): PickerDisplay {
    return this.displayOfPoint({ x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 });
  }

  /** Whether this window's display holds the area's centre. */
  ownsArea(): boolean {
    const { area } = this.current;
    return area !== null && this.displayOfRect(area).id === this.context.self.id;
  }

  private isFirstWindow(): boolean {
    return this.context.displays[0]?.id === this.context.self.id;
  }

  private exactPoints(display: PickerDisplay, settings: AreaSettings) {
    return settings.exactSize === null ? null : toPoints(settings.exactSize, display.scale);
  }

  normalizeToDisplay(rect: Rect, settings: AreaSettings = this.current.settings): Rect {
    const d = this.displayOfRect(rect);
    const exact = this.exactPoints(d, settings);
    if (exact !== null) return centreResize(rect, exact, d);
    const r = fitInBounds(rect, d);
    const { min, max } = areaConstraints(settings, d.scale);
    const w = Math.min(Math.max(r.width, min.width), max?.width ?? Infinity);
    const h = Math.min(Math.max(r.height, min.height), max?.height ?? Infinity);
    return w === r.width && h === r.height ? r : centreResize(r, { width: w, height: h }, d);
  }

  // ---- state and events

  private update(patch: Partial<PickerViewState>): void {
    this.current = { ...this.current, ...patch };
    for (const listener of this.listeners) listener();
  }

  private stateFor(area: Rect | null, pickerOpen: boolean): AreaState {
    const { settings } = this.current;
    if (area === null) return buildAreaState(settings, null, null, pickerOpen);
    const owner = this.displayOfRect(area);
    const relative: DisplayArea = {
      displayId: owner.id,
      x: area.x - owner.x,
      y: area.y - owner.y,
      width: area.width,
      height: area.height,
      ...(settings.exactSize === null ? {} : { pixelWidth: settings.exactSize.width, pixelHeight: settings.exactSize.height }),
    };
    return buildAreaState(settings, relative, owner.scale, pickerOpen);
  }

  private announce(area: Rect | null, pickerOpen = true): void {
    this.services.emit(AREA_STATE, { ...this.stateFor(area, pickerOpen), source: this.label });
  }

  private setArea(area: Rect | null, settled: boolean): void {
    this.update({ area });
    this.services.emit(AREA_RECT, { from: this.label, rect: area, settled });
    if (settled) this.announce(area);
  }

  confirm(): void {
    const { area, settings } = this.current;
    if (area === null) return;
    const n = this.normalizeToDisplay(area);
    const owner = this.displayOfRect(n);
    if (owner.id !== this.context.self.id) {
      this.services.emit(AREA_CONFIRM, {});
      return;
    }
    const self = this.context.self;
    const relative = { x: n.x - self.x, y: n.y - self.y, width: n.width, height: n.height };
    const exact = settings.exactSize === null ? {} : { pixelWidth: settings.exactSize.width, pixelHeight: settings.exactSize.height };
    if (this.context.purpose !== 'text') saveLastArea(this.services.storage, { displayId: self.id, ...relative, ...exact }, self.scale);
    this.update({ area: n, failure: null });
    this.announce(n, false);
    this.services.areaSelected({ ...relative, ...exact }).catch((error: unknown) => this.failed(error, COULD_NOT_USE_AREA));
  }

  cancel(): void {
    this.update({ failure: null });
    this.announce(null, false);
    this.services.closeAreaPicker().catch((error: unknown) => this.failed(error, COULD_NOT_CLOSE));
  }

  private failed(error: unknown, fallback: string): void {
    const text = error_text(error, fallback).trim();
    this.update({ failure: text === '' ? fallback : text });
  }

  /** An event of another window (or the recorder bar); `sender` is the label it names. */
  receive(event: string, payload: unknown): void {
    const message = isObject(payload) ? payload : {};
    switch (event) {
      case AREA_RECT:
        if (message['from'] !== this.label) this.update({ area: readRect(message['rect']) });
        return;
      case AREA_CONFIRM:
        if (this.ownsArea()) this.confirm();
        return;
      case AREA_CANCEL:
        if (this.isFirstWindow()) this.cancel();
        return;
      case AREA_RESIZE:
        this.resizeTo(message['width'], message['height']);
        return;
      case AREA_STATE:
        if (message['source'] !== this.label) this.takeSettings(message);
        return;
    }
  }

  private resizeTo(width: unknown, height: unknown): void {
    const { area } = this.current;
    if (area === null || !this.ownsArea()) return;
    if (!(typeof width === 'number' && width > 0 && typeof height === 'number' && height > 0)) return;
    const owner = this.displayOfRect(area);
    const points = toPoints({ width, height }, owner.scale);
    const resized = resizeKeepingOrigin(area, { width: whole(points.width), height: whole(points.height) }, owner);
    this.update({ adjusted: true });
    this.setArea(this.normalizeToDisplay(resized), true);
  }

  private takeSettings(message: Readonly<Record<string, unknown>>): void {
    const settings = normalizeAreaSettings(message);
    this.update({ settings });
    if (message['source'] !== 'api') return;
    const { area } = this.current;
    if (area === null) {
      if (this.isFirstWindow()) this.announce(null);
      return;
    }
    if (!this.ownsArea()) return;
    const owner = this.displayOfRect(area);
    const { ratio } = areaConstraints(settings, owner.scale);
    const shaped = ratio !== null && settings.exactSize === null ? applyAspectRatio(area, ratio, owner) : area;
    this.setArea(this.normalizeToDisplay(shaped, settings), true);
  }

  // ---- keys

  /** Escape, Enter and the arrows; true when the key was used. */
  keyDown(key: string, modifiers: { readonly shift: boolean; readonly alt: boolean }): boolean {
    if (key === 'Escape') {
      this.cancel();
      return true;
    }
    const { area, settings } = this.current;
    if (key === 'Enter') {
      if (area !== null) this.confirm();
      return area !== null;
    }
    if (!isArrowKey(key) || area === null) return false;
    const owner = this.displayOfRect(area);
    const { ratio, min, max } = areaConstraints(settings, owner.scale);
    const nudged = nudgeRect(area, key, modifiers, { bounds: owner, ratio, min, max, resizable: settings.exactSize === null });
    this.update({ adjusted: true });
    this.setArea(nudged, true);
    return true;
  }

  // ---- the mouse

  toGlobal(local: Point): Point {
    return { x: local.x + this.context.self.x, y: local.y + this.context.self.y };
  }

  /** The handle under a global point, when handles are shown. */
  handleAt(point: Point): Handle | null {
    const { area, settings } = this.current;
    if (area === null || settings.exactSize !== null || area.width < MIN_CONFIRMABLE || area.height < MIN_CONFIRMABLE) return null;
    for (const handle of HANDLES) {
      const at = handlePoint(area, handle);
      if (Math.abs(at.x - point.x) <= HANDLE_HIT / 2 && Math.abs(at.y - point.y) <= HANDLE_HIT / 2) return handle;
    }
    return null;
  }

  pointerDown(local: Point): void {
    const p = this.toGlobal(local);
    const { area, settings } = this.current;
    const handle = this.handleAt(p);
    if (area !== null && handle !== null) {
      this.gesture = { mode: 'resize', start: p, handle, from: area, bounds: this.displayOfRect(area), before: area };
    } else if (area !== null && containsPoint(area, p)) {
      this.gesture = { mode: 'move', offset: { x: p.x - area.x, y: p.y - area.y }, before: area, placed: false };
    } else if (settings.exactSize !== null) {
      const d = this.displayOfPoint(p);
      const placed = centreResize({ x: p.x, y: p.y, width: 0, height: 0 }, toPoints(settings.exactSize, d.scale), d);
      this.gesture = { mode: 'move', offset: { x: p.x - placed.x, y: p.y - placed.y }, before: area, placed: true };
      this.setArea(placed, false);
    } else {
      this.gesture = { mode: 'draw', start: p, bounds: this.displayOfPoint(p), before: area };
      this.setArea({ x: p.x, y: p.y, width: 0, height: 0 }, false);
    }
    this.update({ mode: this.gesture.mode });
  }

  pointerMove(local: Point, modifiers: PointerModifiers): void {
    const gesture = this.gesture;
    const area = this.current.area;
    if (gesture === null || area === null) return;
    const p = this.toGlobal(local);
    const snapping = !modifiers.meta;
    const { settings } = this.current;
    if (gesture.mode === 'draw') {
      const point = snapping ? { x: snapValue(p.x, this.lines.xs), y: snapValue(p.y, this.lines.ys) } : p;
      const { ratio, max } = areaConstraints(settings, gesture.bounds.scale);
      this.setArea(drawFromDrag(gesture.start, point, { bounds: gesture.bounds, ratio, max }), false);
    } else if (gesture.mode === 'resize') {
      let dx = p.x - gesture.start.x;
      let dy = p.y - gesture.start.y;
      if (snapping) ({ dx, dy } = snapResizeDelta(gesture.from, gesture.handle, dx, dy, this.lines));
      const { ratio, min, max } = areaConstraints(settings, gesture.bounds.scale);
      this.setArea(resizeByHandle(gesture.from, gesture.handle, dx, dy, { bounds: gesture.bounds, ratio, min, max }), false);
    } else {
      const moved = { ...area, x: p.x - gesture.offset.x, y: p.y - gesture.offset.y };
      this.setArea(snapping ? snapMovedRect(moved, this.lines) : moved, false);
    }
  }

  pointerUp(modifiers: { readonly shift: boolean }): void {
    const gesture = this.gesture;
    if (gesture === null) return;
    this.gesture = null;
    this.update({ mode: 'none' });
    const { area } = this.current;
    const tooSmall = gesture.mode === 'draw' && area !== null && (area.width < MIN_KEPT_DRAW || area.height < MIN_KEPT_DRAW);
    if (area === null || tooSmall) {
      this.setArea(gesture.before, true);
      return;
    }
    this.setArea(this.normalizeToDisplay(area), true);
    const quick =
      this.context.purpose !== 'record' &&
      this.current.settings.quickCapture &&
      (gesture.mode === 'draw' || (gesture.mode === 'move' && gesture.placed)) &&
      !this.current.adjusted;
    if (!quick) return;
    if (modifiers.shift) this.update({ adjusted: true });
    else this.confirm();
  }

  get isDragging(): boolean {
    return this.gesture !== null;
  }
}
