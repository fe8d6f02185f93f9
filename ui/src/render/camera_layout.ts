/**
 * The camera layouts of an edit at an instant: where the screen and the camera go in each view
 * (bubble, cut-out, full-frame camera, split screen, screen only), the animated change between
 * views, and the camera shrinking and fading while the speaker is silent.
 */
import type { Rect } from '../common/frame_paint';
import type { FrameGeometry } from '../edit_model/look/frame_style';
import type { CameraPlacement, LayoutSegment, LayoutView, TimeRange } from '../edit_model/state/edit_state_types';
import type { LayoutFrame, PlacementInEffect } from './render_types';

/** The views a frame can show; `both` (the bubble) holds wherever no segment says otherwise. */
export type CameraView = LayoutView | 'both';

export const LAYOUT_CHANGE_MS = 450;
const SILENCE_EDGE_MS = 350;
const SILENT_SHRINK = 0.15;

/** The camera bubble: a square of the frame's smaller side × size, centred on the camera's point. */
export function camera_bubble(camera: Pick<CameraPlacement, 'x' | 'y' | 'size'>, width: number, height: number): Rect {
  const side = Math.max(1, Math.min(width, height) * camera.size);
  return { x: camera.x * width - side / 2, y: camera.y * height - side / 2, width: side, height: side };
}

/** The corner radius of a bubble of the given side for a shape. */
export function bubble_radius(shape: CameraPlacement['shape'], side: number): number {
  return shape === 'circle' ? side / 2 : shape === 'rounded' ? 0.2 * side : 0.04 * side;
}

export interface CameraLayoutOptions {
  /** Width over height of the screen picture. */
  readonly screenAspect: number;
  readonly frameStyle?: FrameGeometry | null;
  /** Without a cut-out renderer every `cutout` reads as `both`. */
  readonly cutoutAvailable: boolean;
  /** The enabled camera-silence ranges. */
  readonly silentRanges?: readonly TimeRange[];
  /** The visible screen (in fit mode): a cut-out stands in the band below it when it can. */
  readonly avoidRect?: Rect | null;
}

export function needs_cutout(segments: readonly LayoutSegment[]): boolean {
  return segments.some((segment) => segment.view === 'cutout');
}

function viewAt(segments: readonly LayoutSegment[], timeMs: number, cutoutAvailable: boolean): CameraView {
  const view = segments.find((s) => s.startMs <= timeMs && timeMs < s.endMs)?.view ?? 'both';
  return view === 'cutout' && !cutoutAvailable ? 'both' : view;
}

function ease(p: number): number {
  return p < 0.5 ? 4 * p * p * p : 1 - (2 - 2 * p) ** 3 / 2;
}

/** The change running at `timeMs`, when one is: from and to views and its eased progress. */
function changeAt(segments: readonly LayoutSegment[], timeMs: number, cutoutAvailable: boolean) {
  let boundary = -Infinity;
  for (const s of segments) {
    for (const edge of [s.startMs, s.endMs]) if (edge <= timeMs && edge > boundary) boundary = edge;
  }
  if (!(boundary > 0) || timeMs - boundary >= LAYOUT_CHANGE_MS) return null;
  const from = viewAt(segments, boundary - 1, cutoutAvailable);
  const to = viewAt(segments, timeMs, cutoutAvailable);
  if (from === to) return null;
  return { from, to, progress: ease((timeMs - boundary) / LAYOUT_CHANGE_MS) };
}

function fitted(aspect: number, width: number, height: number): { width: number; height: number } {
  const w = Math.max(0, width);
  const h = Math.max(0, height);
  return aspect >= w / Math.max(h, 1e-9) ? { width: w, height: w / aspect } : { width: h * aspect, height: h };
}

interface SplitLayout {
  readonly screenRect: Rect;
  readonly cameraRect: Rect;
  readonly radius: number;
}

function splitLayout(W: number, H: number, aspect: number, style: FrameGeometry | null | undefined): SplitLayout {
  const m = Math.min(W, H);
  const p = style?.padding ?? 0.04 * m;
  const g = style?.gap ?? p;
  const radius = style?.radius ?? 0.035 * m;
  const beside = fitted(aspect, W - 2 * p - g - 0.3 * W, H - 2 * p);
  const stacked = fitted(aspect, W - 2 * p, H - 2 * p - g - 0.3 * H);
  if (beside.width * beside.height >= stacked.width * stacked.height) {
    const screenRect = { x: p, y: (H - beside.height) / 2, ...beside };
    const left = p + g + beside.width;
    return { screenRect, cameraRect: { x: left, y: p, width: Math.max(1, W - p - left), height: Math.max(1, H - 2 * p) }, radius };
  }
  const screenRect = { x: (W - stacked.width) / 2, y: p, ...stacked };
  const top = p + g + stacked.height;
  return { screenRect, cameraRect: { x: p, y: top, width: Math.max(1, W - 2 * p), height: Math.max(1, H - p - top) }, radius };
}

function cutoutRect(camera: CameraPlacement, W: number, H: number, avoid: Rect | null | undefined): Rect {
  let h = Math.min(W, H) * Math.min(Math.max(2.3 * camera.size, 0.3), 0.9);
  if (avoid) {
    const band = H - (avoid.y + avoid.height);
    if (band >= 0.18 * H) h = Math.min(h, band);
  }
  let w = (4 / 3) * h;
  if (w > W) {
    w = W;
    h = (W * 3) / 4;
  }
  const x = Math.min(Math.max(camera.x * W - w / 2, 0), W - w);
  return { x, y: H - h, width: w, height: h };
}

function viewFrame(
  view: CameraView,
  screen: PlacementInEffect,
  camera: CameraPlacement,
  W: number,
  H: number,
  options: CameraLayoutOptions,
): LayoutFrame {
  const bubble = camera_bubble(camera, W, H);
  const bubbleFrame = { screen, screenOpacity: 1, cameraRect: bubble, cameraRadius: bubble_radius(camera.shape, bubble.width), strokeScale: 1, cutout: 0 };
  switch (view) {
    case 'camera':
      return {
        screen,
        screenOpacity: 0,
        cameraOpacity: 1,
        cameraRect: options.frameStyle?.insetRect ?? { x: 0, y: 0, width: W, height: H },
        cameraRadius: options.frameStyle?.radius ?? 0,
        strokeScale: 0,
        cutout: 0,
      };
    case 'cutout':
      return { screen, screenOpacity: 1, cameraOpacity: 1, cameraRect: cutoutRect(camera, W, H, options.avoidRect), cameraRadius: 0, strokeScale: 0, cutout: 1 };
    case 'split': {
      const split = splitLayout(W, H, options.screenAspect, options.frameStyle);
      const whole = fitted(options.screenAspect, W, H);
      const rect = split.screenRect;
      return {
        screen: { x: (rect.x + rect.width / 2) / W, y: (rect.y + rect.height / 2) / H, scale: rect.width / Math.max(whole.width, 1e-9) },
        screenOpacity: 1,
        cameraOpacity: 1,
        cameraRect: split.cameraRect,
        cameraRadius: split.radius,
        strokeScale: 0,
        cutout: 0,
      };
    }
    case 'both':
      return { ...bubbleFrame, cameraOpacity: camera.visible ? 1 : 0 };
    case 'screen':
      return { ...bubbleFrame, cameraOpacity: 0 };
  }
}

/** Where a split layout puts the screen in a frame of W × H: the rectangle the screen is clipped to while a split shows. */
export function split_screen_rect(W: number, H: number, screenAspect: number, style: FrameGeometry | null | undefined): Rect {
  return splitLayout(W, H, screenAspect, style).screenRect;
}

const mix = (a: number, b: number, t: number) => a + (b - a) * t;

function mixFrames(a: LayoutFrame, b: LayoutFrame, t: number): LayoutFrame {
  // An appearing or vanishing camera grows or shrinks in place.
  const aCamera = a.cameraOpacity === 0 ? b : a;
  const bCamera = b.cameraOpacity === 0 ? a : b;
  return {
    screen: { x: mix(a.screen.x, b.screen.x, t), y: mix(a.screen.y, b.screen.y, t), scale: mix(a.screen.scale, b.screen.scale, t) },
    screenOpacity: mix(a.screenOpacity, b.screenOpacity, t),
    cameraOpacity: mix(a.cameraOpacity, b.cameraOpacity, t),
    cameraRect: {
      x: mix(aCamera.cameraRect.x, bCamera.cameraRect.x, t),
      y: mix(aCamera.cameraRect.y, bCamera.cameraRect.y, t),
      width: mix(aCamera.cameraRect.width, bCamera.cameraRect.width, t),
      height: mix(aCamera.cameraRect.height, bCamera.cameraRect.height, t),
    },
    cameraRadius: mix(aCamera.cameraRadius, bCamera.cameraRadius, t),
    strokeScale: mix(a.strokeScale, b.strokeScale, t),
    cutout: mix(a.cutout, b.cutout, t),
  };
}

function smoothstep(x: number): number {
  const t = Math.min(Math.max(x, 0), 1);
  return t * t * (3 - 2 * t);
}

function silenceAt(ranges: readonly TimeRange[], timeMs: number): number {
  const range = ranges.find((r) => r.startMs <= timeMs && timeMs < r.endMs);
  if (range === undefined) return 0;
  const out = smoothstep((range.endMs - timeMs) / SILENCE_EDGE_MS);
  const into = range.startMs <= 0 ? 1 : smoothstep((timeMs - range.startMs) / SILENCE_EDGE_MS);
  return Math.min(into, out);
}

const speaksIn = (view: CameraView) => (view === 'both' || view === 'cutout' ? 1 : 0);

/** The layout frame at `timeMs`: the view, its animated change, then the silence shrink. */
export function camera_layout_frame(
  segments: readonly LayoutSegment[],
  screen: PlacementInEffect,
  camera: CameraPlacement,
  timeMs: number,
  width: number,
  height: number,
  options: CameraLayoutOptions,
): LayoutFrame {
  const W = Math.max(1, width);
  const H = Math.max(1, height);
  const change = changeAt(segments, timeMs, options.cutoutAvailable);
  const view = viewAt(segments, timeMs, options.cutoutAvailable);
  const frame = change === null
    ? viewFrame(view, screen, camera, W, H, options)
    : mixFrames(viewFrame(change.from, screen, camera, W, H, options), viewFrame(change.to, screen, camera, W, H, options), change.progress);
  const weight = change === null ? speaksIn(view) : mix(speaksIn(change.from), speaksIn(change.to), change.progress);
  const i = weight * silenceAt(options.silentRanges ?? [], timeMs);
  if (!(i > 0)) return frame;
  const a = 1 - SILENT_SHRINK * i;
  const r = frame.cameraRect;
  const anchorY = r.y + r.height * (0.5 + 0.5 * frame.cutout);
  const centreX = r.x + r.width / 2;
  return {
    ...frame,
    cameraOpacity: frame.cameraOpacity * (1 - i),
    cameraRect: { x: centreX - (r.width * a) / 2, y: anchorY - (anchorY - r.y) * a, width: r.width * a, height: r.height * a },
    cameraRadius: frame.cameraRadius * a,
  };
}

/** How much of a split layout shows at `timeMs`: the progress into `split` plus what is left of it when leaving. */
export function split_weight(segments: readonly LayoutSegment[], timeMs: number, cutoutAvailable: boolean): number {
  const change = changeAt(segments, timeMs, cutoutAvailable);
  if (change === null) return viewAt(segments, timeMs, cutoutAvailable) === 'split' ? 1 : 0;
  return (change.to === 'split' ? change.progress : 0) + (change.from === 'split' ? 1 - change.progress : 0);
}
