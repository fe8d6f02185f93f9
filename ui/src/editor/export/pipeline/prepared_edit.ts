import { draw_frame } from '../../../render/draw_frame';
import { frame_context } from '../../../render/frame_context';
import { prepare_render_input, type RenderInputOptions } from '../../../render/render_input';
import { get_cutout_renderer } from '../../../render/camera_cutout';
import { needs_cutout } from '../../../render/camera_layout';
import { seek_media_for_export, sync_media_playback } from '../../../render/media/media_playback';
import { open_media_sources, type OpenedMedia } from '../../../render/media/media_sources';
import type { OverlayOptions } from '../../../render/overlays';
import type { CutoutRenderer, RenderInput, RenderSources } from '../../../render/render_types';
import { app_config } from '../../../desktop/app_config';
import { edit_timeline_map } from '../../../edit_model/tracks/edit_timeline';
import { export_output_size } from '../formats/output_fit';
import { kept_length, MIN_EXPORT_MS, TOO_SHORT_TO_EXPORT } from '../frame_schedule';
import { mix_plan, type MixPlan } from '../mix/mix_plan';
import { check_canceled } from './cancellation';
import type { ExportRequest } from './export_request';
import { open_export_sources, warm_up, type ExportSources } from './export_sources';
import { LAYERS_NEED_BOTH, NO_CANVAS } from './export_texts';

/** Everything an export prepared: sources, render input, canvas and kept ranges. */
export interface Prepared {
  readonly sources: ExportSources;
  /** What the render input was prepared from, for drawing threads that prepare their own. */
  readonly render: RenderInputOptions;
  readonly input: RenderInput;
  readonly canvas: HTMLCanvasElement;
  readonly context: CanvasRenderingContext2D;
  readonly ranges: readonly { readonly startMs: number; readonly endMs: number }[];
  readonly totalMs: number;
  readonly plan: MixPlan;
  readonly layered: boolean;
  /** The camera's cut-out renderer when a layout asks for a cut-out and it could be loaded. */
  readonly cutout: CutoutRenderer | null;
  /** The media overlays' sources, every one loaded; none without the media library's files. */
  readonly media: OpenedMedia | null;
  /** Releases the recordings' elements and the media overlays. */
  dispose(): void;
}

function edit_with_aspect(editState: unknown, aspect: ExportRequest['aspect']): unknown {
  if (aspect === undefined || typeof editState !== 'object' || editState === null) return editState;
  const { outputAspect: _own, ...rest } = editState as Record<string, unknown>;
  return aspect === null ? rest : { ...rest, outputAspect: aspect };
}

/** Opens the sources of an edit and makes its canvas, as every render of it starts. */
export async function prepare(
  request: Pick<ExportRequest, 'primarySrc' | 'screenSrc' | 'cameraSrc' | 'durationMs' | 'editState' | 'zoomEffects' | 'supplementalTextOverlays' | 'graphicUrls' | 'cursorTrack' | 'aspect' | 'resolution' | 'width' | 'height' | 'signal'>,
): Promise<Prepared> {
  const hasScreen = typeof request.screenSrc === 'string' && request.screenSrc !== '';
  const hasCamera = typeof request.cameraSrc === 'string' && request.cameraSrc !== '';
  if (hasScreen !== hasCamera) throw new Error(LAYERS_NEED_BOTH);
  const layered = hasScreen && hasCamera;
  const render: RenderInputOptions = {
    editState: edit_with_aspect(request.editState, request.aspect),
    durationMs: request.durationMs,
    separateLayers: layered,
    zoomEffects: request.zoomEffects,
    captions: request.supplementalTextOverlays ?? null,
    cursorTrack: request.cursorTrack,
  };
  const input = prepare_render_input(render);
  const map = edit_timeline_map(request.durationMs, input.state.cuts, input.state.trim);
  const ranges = map.ranges.map(({ startMs, endMs }) => ({ startMs, endMs }));
  const totalMs = kept_length(ranges);
  if (ranges.length === 0 || totalMs < MIN_EXPORT_MS) throw new Error(TOO_SHORT_TO_EXPORT);
  check_canceled(request.signal);
  // A cut-out is loaded only when a layout asks for one; without it the cut-out shows as the bubble.
  const cutout = layered && needs_cutout(input.state.layoutSegments ?? []) ? await get_cutout_renderer() : null;
  const sources = await open_export_sources({ primary: request.primarySrc, screen: layered ? request.screenSrc! : null, camera: layered ? request.cameraSrc! : null }, request.signal);
  let media: OpenedMedia | null = null;
  const dispose = () => {
    media?.dispose();
    sources.dispose();
  };
  try {
    if (request.graphicUrls !== undefined) {
      media = open_media_sources(input.state, request.graphicUrls, { mode: 'export', ...(request.signal !== undefined ? { signal: request.signal } : {}), primeCors: warm_up });
      await media.loaded;
    }
    const sized = sources.screen ?? sources.primary;
    const { width, height } = export_output_size({
      resolution: request.resolution ?? 'native',
      aspect: input.state.outputAspect,
      sourceWidth: sized.videoWidth,
      sourceHeight: sized.videoHeight,
      ...(request.width !== undefined && request.height !== undefined ? { width: request.width, height: request.height } : {}),
    });
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = frame_context(canvas);
    if (context === null) throw new Error(NO_CANVAS);
    return { sources, render, input, canvas, context, ranges, totalMs, plan: mix_plan(input.state, request.durationMs), layered, cutout, media, dispose };
  } catch (error) {
    dispose();
    throw error;
  }
}

export function render_sources(prepared: Prepared): RenderSources {
  const picture = (video: HTMLVideoElement) => ({ image: video, width: video.videoWidth, height: video.videoHeight });
  const { sources } = prepared;
  return prepared.layered ? { screen: picture(sources.screen!), camera: picture(sources.camera!), cutout: prepared.cutout } : { primary: picture(sources.primary) };
}

const PLAYING_MUTED = { playing: true, rate: 1, muted: true, volume: 0 } as const;

/**
 * Keeps the media overlay clips playing along with a real-time recording at `sourceTimeMs`: the
 * playing elements are drawn rather than stills captured for frames seeked one by one. Their
 * sound is in the mix, not in the elements.
 */
export function follow_media(prepared: Prepared, sourceTimeMs: number): void {
  if (prepared.media === null) return;
  for (const video of prepared.media.videos) video.still = null;
  sync_media_playback(prepared.media.videos, sourceTimeMs, PLAYING_MUTED);
}

/** Puts every media overlay clip on its frame of `sourceTimeMs`, for a frame drawn from still elements. */
export async function seek_media(prepared: Prepared, sourceTimeMs: number, signal: AbortSignal | undefined): Promise<void> {
  if (prepared.media !== null) await seek_media_for_export(prepared.media.videos, sourceTimeMs, signal);
}

/** How an export draws overlays: titles without an accent of their own take the brand colour. */
export function export_overlay_options(): OverlayOptions {
  return { brandColor: app_config.brandColor };
}

/** Draws the compositor's frame of source time `sourceTimeMs` on the prepared canvas. */
export function draw_at(prepared: Prepared, sourceTimeMs: number, sources: RenderSources = render_sources(prepared)): void {
  const { context, canvas } = prepared;
  const withMedia = prepared.media !== null ? { ...sources, media: prepared.media.sources } : sources;
  draw_frame(context, prepared.input, { width: canvas.width, height: canvas.height, sourceTimeMs }, withMedia, export_overlay_options());
}

/** Whether the edit draws something only the page has: the camera cut-out's segmenter, media overlays' elements. */
export function needs_the_page(prepared: Prepared): boolean {
  return prepared.cutout !== null || (prepared.media !== null && (prepared.media.sources.size > 0 || prepared.media.videos.length > 0));
}
