import type { Rect } from '../common/frame_paint';
import { apply_crop, fit_rect, keep_camera_inside, screen_rect } from '../editor/model/look/frame_geometry';
import { frame_style_geometry, place_in_frame } from '../editor/model/look/frame_style';
import { static_zoom_transform } from '../editor/model/zoom/static_zoom';
import { fill_magnification, view_transform, type ScreenLayout } from '../editor/model/zoom/view_transform';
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

  // Camera layouts move the screen; without one the user's placement is in effect.
  const layoutFrame = null;
  const screen = placement;
  const screenRect = screen_rect(base, width, height, screen.x, screen.y, screen.scale);
  const focusRect = moved_with(focusBase, placement, screen, width, height);
  const whole: Rect = { x: 0, y: 0, width, height };
  const cornerRadius = at_1080p(state.screen.cornerRadius, Math.min(width, height));

  const stage = frame?.stage ?? whole;
  const layout: ScreenLayout = { screen: focusRect, cropped: apply_crop(focusRect, state.crop), stage };
  const common = { width, height, base, focusBase, frame, screenOpacity: 1, screen, screenRect, fill, focusRect, camera, layoutFrame };
  if (fill && fill_magnification(layout) > COVER_THRESHOLD) {
    return {
      ...common,
      screenRadius: frame?.radius ?? 0,
      clip: frame !== null ? stage : null,
      zoom: view_transform(state, input.zoomEffects, input.reframeTrack, layout, time),
    };
  }
  const zoom = static_zoom_transform(
    input.zoomEffects.find((effect) => effect.startMs <= time && time < effect.endMs),
    focusRect,
    whole,
  );
  return { ...common, screenRadius: frame?.radius ?? cornerRadius, clip: null, zoom };
}
