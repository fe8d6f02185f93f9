import { normalize_edit_state } from '../edit_model/state/edit_state_normalize';
import { OverlayLayerCache } from '../edit_model/tracks/overlay_layers';
import { build_reframe_track } from '../edit_model/zoom/reframe_track';
import { read_zoom_effects } from '../edit_model/zoom/zoom_effects';
import type { CaptionOverlay } from './captions/caption_types';
import { LayerBitmaps } from './layer_bitmaps';
import type { RenderInput } from './render_types';

export interface RenderInputOptions {
  readonly editState: unknown;
  readonly durationMs: number;
  /** Whether screen and camera are separate files. */
  readonly separateLayers: boolean;
  readonly zoomEffects?: unknown;
  readonly captions?: readonly CaptionOverlay[] | null;
  /** The recorded cursor as [ms, x, y] samples, x and y fractions of the screen. */
  readonly cursorTrack?: unknown;
}

/** The edit normalised for the recording, with its zooms and reframing track, ready for every frame. */
export function prepare_render_input(options: RenderInputOptions): RenderInput {
  const state = normalize_edit_state(options.editState, options.durationMs, options.separateLayers);
  const zoomEffects = read_zoom_effects(options.zoomEffects);
  return {
    state,
    zoomEffects,
    captions: options.captions ?? [],
    reframeTrack: build_reframe_track(state.interactions.clicks, options.cursorTrack, zoomEffects),
    layers: new OverlayLayerCache(),
    bitmaps: new LayerBitmaps(),
  };
}
