import { draw_base_layer } from './base_layer';
import { frame_geometry } from './frame_geometry';
import { draw_overlays, type OverlayOptions } from './overlays';
import type { FrameGeometry, FrameRequest, RenderInput, RenderSources } from './render_types';
import { source_facts } from './source_facts';
import { draw_with_transition } from './transition_layer';

/** Draws one output frame: the base layer through any transition at a cut, then the overlays. */
export function draw_frame(
  context: CanvasRenderingContext2D,
  input: RenderInput,
  request: FrameRequest,
  sources: RenderSources,
  options: OverlayOptions = {},
): FrameGeometry {
  const geometry = frame_geometry(input, request, source_facts(sources));
  const time = Number.isFinite(request.sourceTimeMs) ? request.sourceTimeMs : 0;
  draw_with_transition(context, input.state, time, geometry.width, geometry.height, () => draw_base_layer(context, input, geometry, sources));
  draw_overlays(context, input, geometry, sources, time, options);
  return geometry;
}
