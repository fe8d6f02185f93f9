import { cut_transition, transition_effect } from '../../../edit_model/overlays/cut_transitions';
import { draw_base_layer } from '../../../render/base_layer';
import { frame_geometry } from '../../../render/frame_geometry';
import { draw_overlays, has_overlays_at } from '../../../render/overlays';
import { read_pixels } from '../../../render/planar_pixels';
import { draw_frame_shadow, type FrameShadow } from '../../../common/frame_paint';
import { camera_picture_layout, draw_camera_border, INVISIBLE, type CameraPictureLayout } from '../../../render/camera_layer';
import { camera_placement, covers_frame, screen_placement, type ScreenPlacement } from '../../../render/screen_placement';
import { screen_picture, source_facts } from '../../../render/source_facts';
import type { ScheduledFrame } from '../frame_schedule';
import { check_canceled } from './cancellation';
import type { ComposedFrame, OverlayPixels } from './core_encoding_types';
import { drawn_part, same_overlay } from './overlay_pixels';
import type { PixelDrawing } from './pixel_drawing';
import { export_overlay_options, needs_the_page, render_sources, type Prepared } from './prepared_edit';

/**
 * A frame for the core: its pixels drawn on the page, or what the core composes it from, with the
 * layer beneath and the overlay it needs first when they are new.
 */
export type CoreFrame =
  | { readonly pixels: Uint8Array<ArrayBuffer> }
  | {
      readonly composed: ComposedFrame;
      readonly layer: { readonly index: number; readonly yuv: Uint8Array<ArrayBuffer> } | null;
      readonly overlay: { readonly index: number; readonly pixels: OverlayPixels } | null;
      readonly cameraShadow: { readonly index: number; readonly pixels: OverlayPixels } | null;
    };

/** Whether the core can compose some frames of the edit: nothing only the page has (a cut-out, media overlays). */
export function core_can_compose(prepared: Prepared): boolean {
  return !needs_the_page(prepared);
}

/** A frame's plan for the core; `camera` where the camera shows, `border` the camera's border the overlay carries. */
export interface ComposedPlan {
  readonly placement: ScreenPlacement;
  readonly camera: ScreenPlacement | null;
  readonly layerKey: string | null;
  readonly overlays: boolean;
  readonly border: CameraPictureLayout | null;
  /** The camera's shadow on the screen, where the frame style casts one. */
  readonly cameraShadow: { readonly placed: CameraPictureLayout; readonly shadow: FrameShadow } | null;
}

/**
 * How the core composes the frame of `sourceTimeMs`: where the recording's picture goes (and the
 * camera's), a key that is equal for frames whose layer beneath it is the same, and whether an
 * overlay shows over it. Null for a frame only the page can draw: a transition playing, a camera
 * fading or cut out.
 */
export function composed_plan(prepared: Prepared, sourceTimeMs: number): ComposedPlan | null {
  const { input, canvas } = prepared;
  const { state } = input;
  const effect = transition_effect(cut_transition(state.transitions, state.cuts, state.trim, sourceTimeMs));
  if (effect.scale !== 1 || effect.shift !== 0 || effect.black > 0.001) return null;
  const sources = render_sources(prepared);
  const picture = screen_picture(sources);
  if (picture === null) return null;
  const { width, height } = canvas;
  const geometry = frame_geometry(input, { width, height, sourceTimeMs }, source_facts(sources));
  const placement = screen_placement(input, geometry, picture);
  if (placement === null) return null;
  const cameraPicture = prepared.layered ? sources.camera : null;
  const placed = camera_picture_layout(cameraPicture, geometry.camera, width, height, geometry.layoutFrame, sources.cutout);
  if (placed !== null && (placed.cutoutShare > INVISIBLE || placed.opacity < 1 - INVISIBLE)) return null;
  const shadow = geometry.frame?.shadow ?? null;
  const border = placed !== null && placed.border > 0.01 ? placed : null;
  // A picture over the whole frame hides any layer beneath: the one sent last serves.
  return {
    placement,
    camera: placed !== null && cameraPicture ? camera_placement(placed, cameraPicture) : null,
    layerKey: covers_frame(placement, width, height) ? null : JSON.stringify(placement),
    overlays: border !== null || has_overlays_at(input, sourceTimeMs, export_overlay_options()),
    border,
    cameraShadow: placed !== null && shadow !== null ? { placed, shadow } : null,
  };
}

/** The base layer of the frame without the recording's picture: the background, shadow and frame it lies in. */
function under_layer(prepared: Prepared, sourceTimeMs: number, blank: CanvasImageSource): Uint8Array<ArrayBuffer> {
  const { canvas, context, input } = prepared;
  const sources = render_sources(prepared);
  const geometry = frame_geometry(input, { width: canvas.width, height: canvas.height, sourceTimeMs }, source_facts(sources));
  const picture = screen_picture(sources)!;
  const stand_in = { image: blank, width: picture.width, height: picture.height };
  // The camera is the core's to draw, over the screen's picture.
  const beneath = prepared.layered ? { screen: stand_in } : { ...sources, primary: stand_in };
  draw_base_layer(context, input, geometry, beneath);
  return read_pixels(context, canvas.width, canvas.height, 'yuv420');
}

/** A canvas the size of the frame, clear, for drawing the overlays alone and reading them back. */
function overlay_canvas(prepared: Prepared): CanvasRenderingContext2D | null {
  const canvas = document.createElement('canvas');
  canvas.width = prepared.canvas.width;
  canvas.height = prepared.canvas.height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (context === null) return null;
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  return context;
}

/** The overlays of the frame alone (the camera's border first), where they were drawn; null when none drew anything. */
function overlay_pixels(prepared: Prepared, context: CanvasRenderingContext2D, sourceTimeMs: number, border: CameraPictureLayout | null): OverlayPixels | null {
  const { width, height } = context.canvas;
  const sources = render_sources(prepared);
  const geometry = frame_geometry(prepared.input, { width, height, sourceTimeMs }, source_facts(sources));
  context.clearRect(0, 0, width, height);
  if (border !== null) draw_camera_border(context, border);
  draw_overlays(context, prepared.input, geometry, sources, sourceTimeMs, export_overlay_options());
  return drawn_part(context.getImageData(0, 0, width, height).data, width, height);
}

/** The camera's shadow alone, as the camera layer casts it; null when it lands on nothing. */
function camera_shadow_pixels(context: CanvasRenderingContext2D, cast: NonNullable<ComposedPlan['cameraShadow']>): OverlayPixels | null {
  const { width, height } = context.canvas;
  context.clearRect(0, 0, width, height);
  draw_frame_shadow(context, cast.placed.destination, cast.placed.radius, cast.shadow);
  return drawn_part(context.getImageData(0, 0, width, height).data, width, height);
}

/** Numbers layers of one kind, a new number only for pixels unlike the last ones sent. */
function layer_numbering() {
  let index = -1;
  let last: OverlayPixels | null = null;
  return (drawn: OverlayPixels | null) => {
    if (drawn === null) return { index: null, fresh: null };
    if (same_overlay(drawn, last)) return { index, fresh: null };
    index += 1;
    last = drawn;
    return { index, fresh: { index, pixels: drawn } };
  };
}

/**
 * The frames of the schedule for the core, in order: composed by the core where the plan allows,
 * with a new layer beneath and a new overlay whenever they change; drawn on the page (by `page`,
 * opened on first need) where it does not.
 */
export async function* core_frames(prepared: Prepared, schedule: readonly ScheduledFrame[], page: () => Promise<PixelDrawing>, signal: AbortSignal | undefined): AsyncGenerator<CoreFrame> {
  const blank = document.createElement('canvas');
  blank.width = 1;
  blank.height = 1;
  const overContext = overlay_canvas(prepared);
  let layerIndex = -1;
  let layerKey: string | null = null;
  const number_overlay = layer_numbering();
  const number_shadow = layer_numbering();
  for (const frame of schedule) {
    check_canceled(signal);
    const plan = composed_plan(prepared, frame.sourceTimeMs);
    if (plan === null || ((plan.overlays || plan.cameraShadow !== null) && overContext === null)) {
      const drawn = await (await page()).start(frame.sourceTimeMs);
      yield { pixels: await drawn.pixels };
      continue;
    }
    const reuses = layerIndex >= 0 && (plan.layerKey === null || plan.layerKey === layerKey);
    let layer = null;
    if (!reuses) {
      layerIndex += 1;
      layerKey = plan.layerKey;
      layer = { index: layerIndex, yuv: under_layer(prepared, frame.sourceTimeMs, blank) };
    }
    const overlay = number_overlay(plan.overlays ? overlay_pixels(prepared, overContext!, frame.sourceTimeMs, plan.border) : null);
    const shadow = number_shadow(plan.cameraShadow !== null ? camera_shadow_pixels(overContext!, plan.cameraShadow) : null);
    const composed: ComposedFrame = {
      // Half a millisecond in, as the page's own frame sources read it: a picture starting at the
      // frame's time is that frame's, whatever the rounding of either clock.
      sourceUs: Math.round((frame.sourceTimeMs + 0.5) * 1000),
      underLayer: layerIndex,
      placement: plan.placement,
      ...(overlay.index !== null ? { overLayer: overlay.index } : {}),
      ...(plan.camera !== null ? { camera: plan.camera } : {}),
      ...(shadow.index !== null ? { cameraShadow: shadow.index } : {}),
    };
    yield { composed, layer, overlay: overlay.fresh, cameraShadow: shadow.fresh };
  }
}
