import type { Rect } from '../common/frame_paint';
import type { WorkingEditState } from '../edit_model/state/edit_state_types';
import { apply_crop, fit_rect, keep_camera_inside, screen_rect } from '../edit_model/look/frame_geometry';
import { frame_style_geometry, place_in_frame } from '../edit_model/look/frame_style';
import { static_zoom_transform } from '../edit_model/zoom/static_zoom';
import { camera_layout_frame, split_screen_rect, split_weight } from './camera_layout';
import { fill_magnification, view_transform, type ScreenLayout } from '../edit_model/zoom/view_transform';
import type { FrameGeometry, FrameRequest, PlacementInEffect, RenderInput, SourceFacts } from './render_types';

/** Below this cover factor a filled output needs no enlarging and zooms as a fitted one does. */
const COVER_THRESHOLD = 1.001;

/** A length given at 1080p, in pixels of a frame whose smaller side is `short_side`. */
export function at_1080p(length: number, short_side: number): number {
  return (length * short_side) / 1080;
}

/** A rectangle scaled by k about the centre of `from` and moved with it to the centre of `to`. */
function moved_with(rect: Rect, from: PlacementInEffect, to: PlacementInEffect, width: number, height: number): Rect {
  const k = from.scale > 0 ? to.scale / from.scale : 1;
  const fromX = from.x * width;
  const fromY = from.y * height;
  const w = rect.width * k;
  const h = rect.height * k;
  const cx = to.x * width + (rect.x + rect.width / 2 - fromX) * k;
  const cy = to.y * height + (rect.y + rect.height / 2 - fromY) * k;
  return { x: cx - w / 2, y: cy - h / 2, width: w, height: h };
}

/** The rectangle `a` moved towards `b` by the share t. */
function towards(a: Rect, b: Rect | null, t: number): Rect {
  if (b === null || !(t > 0)) return a;
  const mix = (p: number, q: number) => p + (q - p) * t;
  return { x: mix(a.x, b.x), y: mix(a.y, b.y), width: mix(a.width, b.width), height: mix(a.height, b.height) };
}

/** The camera-silence ranges in effect: those of an enabled setting only. */
function silent_ranges(state: WorkingEditState) {
  return state.cameraSilence?.enabled === true ? state.cameraSilence.ranges : [];
}

/** How the frame `request` of the prepared edit is laid out, for sources with the given facts. */
export function frame_geometry(input: RenderInput, request: FrameRequest, facts: SourceFacts): FrameGeometry {
  const { state } = input;
  const width = Math.max(1, Number.isFinite(request.width) ? request.width : 1);
  const height = Math.max(1, Number.isFinite(request.height) ? request.height : 1);
  const time = Number.isFinite(request.sourceTimeMs) ? request.sourceTimeMs : 0;
  const aspectSet = state.outputAspect !== undefined;
  const sourceAspect = Number.isFinite(facts.sourceAspect) && facts.sourceAspect > 0 ? facts.sourceAspect : 16 / 9;
  const screenAspect = aspectSet ? sourceAspect : width / height;
  const base = fit_rect(screenAspect, width, height);
  const camera = state.camera === undefined ? null : aspectSet ? keep_camera_inside(state.camera, width, height) : state.camera;

  const frame = state.frameStyle === undefined ? null : frame_style_geometry(state.frameStyle, width, height);
  const placement: PlacementInEffect =
    frame === null ? { x: state.screen.x, y: state.screen.y, scale: state.screen.scale } : place_in_frame(state.screen, frame, width, height, screenAspect);
  const focusBase =
    frame === null
      ? base
      : (() => {
          const centred = place_in_frame({ x: 0.5, y: 0.5, scale: 1 }, frame, width, height, screenAspect);
          return screen_rect(base, width, height, centred.x, centred.y, centred.scale);
        })();
  const fill = aspectSet && state.outputFit !== 'fit';

  // Camera layouts move the screen, fade it and the camera, and split the frame; without one the
  // user's placement is in effect.
  const segments = state.layoutSegments ?? [];
  const silentRanges = silent_ranges(state);
  const layoutTime = request.layoutTimeMs !== undefined && Number.isFinite(request.layoutTimeMs) ? request.layoutTimeMs : time;
  const laidOut = facts.separateLayers && camera !== null && (segments.length > 0 || silentRanges.length > 0);
  const avoidRect = aspectSet && !fill ? apply_crop(screen_rect(base, width, height, placement.x, placement.y, placement.scale), state.crop) : null;
  const layoutFrame = laidOut
    ? camera_layout_frame(segments, placement, camera, layoutTime, width, height, {
        screenAspect,
        frameStyle: frame,
        cutoutAvailable: facts.cutoutAvailable,
        silentRanges,
        avoidRect,
      })
    : null;
  const screen = layoutFrame?.screen ?? placement;
  const screenRect = screen_rect(base, width, height, screen.x, screen.y, screen.scale);
  const focusRect = moved_with(focusBase, placement, screen, width, height);
  const whole: Rect = { x: 0, y: 0, width, height };
  const cornerRadius = at_1080p(state.screen.cornerRadius, Math.min(width, height));

  // While a split shows, the screen keeps to the split's screen rectangle, reached gradually: the
  // clip moves with the change so the screen never jumps when it ends.
  const splitShare = laidOut ? split_weight(segments, layoutTime, facts.cutoutAvailable) : 0;
  const split = splitShare > 0 ? split_screen_rect(width, height, screenAspect, frame) : null;
  const bounds = towards(whole, split, splitShare);
  const splitClip = split === null ? null : bounds;

  const stage = towards(frame?.stage ?? whole, split, splitShare);
  const layout: ScreenLayout = { screen: focusRect, cropped: apply_crop(focusRect, state.crop), stage };
  const screenOpacity = layoutFrame?.screenOpacity ?? 1;
  const common = { width, height, base, focusBase, frame, screenOpacity, screen, screenRect, fill, focusRect, camera, layoutFrame };
  if (fill && fill_magnification(layout) > COVER_THRESHOLD) {
    return {
      ...common,
      screenRadius: frame?.radius ?? (split !== null ? cornerRadius : 0),
      clip: frame !== null || split !== null ? stage : null,
      zoom: view_transform(state, input.zoomEffects, input.reframeTrack, layout, time),
    };
  }
  const zoom = static_zoom_transform(
    input.zoomEffects.find((effect) => effect.startMs <= time && time < effect.endMs),
    focusRect,
    bounds,
  );
  return { ...common, screenRadius: frame?.radius ?? cornerRadius, clip: splitClip, zoom };
}
