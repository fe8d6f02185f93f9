import { app_config } from '../../../desktop/app_config';
import { export_format, quality_level, type ExportFormat } from '../formats/export_formats';
import { direct_frame_rate } from '../formats/frame_rate';
import { frame_schedule, type ScheduledFrame } from '../frame_schedule';
import { DecodedAudioCache, load_clips, MIX_CHANNELS, MIX_RATE } from '../mix/clip_audio';
import { has_audible_clips } from '../mix/mix_plan';
import { render_offline_mix, type RenderedMix } from '../mix/offline_mix';
import { check_canceled, ExportFallbackError, is_cancellation } from './cancellation';
import { open_export_frame_drawing, type ExportFrameDrawing } from './frame_drawing';
import { core_can_compose, core_frames, type CoreFrame } from './composed_frames';
import { frame_addresses, open_export_frame_sources, type ExportFrameSources } from './frame_sources';
import { draw_at, follow_media, prepare, seek_media, type Prepared } from './prepared_edit';
import { core_codecs, core_composes, encode_in_core, type CoreEncoding } from './core_encode';
import { encode_direct } from './direct_encode';
import { prefers_core_encoding, web_engine } from './engine';
import { open_pixel_drawing, pixels_in_order, type PixelDrawing } from './pixel_drawing';
import { choose_audio_encoder, choose_video_encoder, has_direct_encoding, web_view_encoder_probe } from './encoder_choice';
import type { ExportRequest, ExportResult } from './export_request';
import { export_sound } from './export_sound';
import { seek_video } from './export_sources';
import { direct_failed, NO_CORE_ENCODING, RECORDED_INSTEAD, RECORDED_WITHOUT_WEBCODECS } from './export_texts';
import { realtime_support, record_in_real_time } from './realtime_record';
import { measure_source_frame_rate } from './source_frame_rate';

export interface ExportSupport {
  readonly supported: boolean;
  readonly webCodecs: boolean;
  readonly reason: string | null;
}

/** Whether an edited export can run here, and whether it encodes directly. */
export function edited_export_support(scope: typeof globalThis = globalThis): ExportSupport {
  const webCodecs = has_direct_encoding(scope);
  if (webCodecs) return { supported: true, webCodecs, reason: null };
  const realtime = realtime_support(scope);
  return { supported: realtime.supported, webCodecs, reason: realtime.supported ? null : realtime.reason };
}

/**
 * What the callers' runs can do: as `edited_export_support`, or, where the application records
 * every export in real time (direct encoding off), only what real-time recording allows.
 */
export function export_run_support(direct: boolean = app_config.features.realExport, scope: typeof globalThis = globalThis): ExportSupport {
  if (direct) return edited_export_support(scope);
  const realtime = realtime_support(scope);
  return { supported: realtime.supported, webCodecs: false, reason: realtime.supported ? null : realtime.reason };
}

async function export_frame_rate(request: ExportRequest, prepared: Prepared): Promise<number> {
  const measured = request.fps === undefined && (request.frameRate ?? 'source') === 'source' ? await measure_source_frame_rate(prepared.sources.screen ?? prepared.sources.primary, prepared.ranges[0]!.startMs) : null;
  return direct_frame_rate({ ...(request.fps !== undefined ? { fps: request.fps } : {}), ...(request.frameRate !== undefined ? { frameRate: request.frameRate } : {}), measured });
}

// The frame rate is measured by playing the recording while its sound is read and decoded: the
// two take the element and the network apart, side by side.
async function frame_rate_and_sound(request: ExportRequest, prepared: Prepared) {
  const sound = edit_sound(request, prepared);
  // Settled here when the frame rate fails first, so its failure is not left unhandled.
  sound.catch(() => undefined);
  const fps = await export_frame_rate(request, prepared);
  check_canceled(request.signal);
  return [fps, await sound] as const;
}

function edit_sound(request: ExportRequest, prepared: Prepared) {
  return export_sound({
    plan: prepared.plan,
    recordingAddress: request.primarySrc,
    recordingDurationMs: request.durationMs,
    audioUrls: request.audioUrls ?? new Map(),
    signal: request.signal,
  });
}

/** The page's drawing of frames, opened on first need and closed by `close`. */
function page_drawing(request: ExportRequest, prepared: Prepared) {
  let opened: Promise<{ frames: ExportFrameSources; drawing: PixelDrawing }> | null = null;
  const open = () =>
    (opened ??= (async () => {
      const frames = await open_export_frame_sources(prepared, frame_addresses(request, prepared), request.signal);
      try {
        return { frames, drawing: await open_pixel_drawing(prepared, frames, 'yuv420', request.signal) };
      } catch (error) {
        frames.close();
        throw error;
      }
    })());
  return {
    drawing: async () => (await open()).drawing,
    close: async () => {
      const held = await opened?.catch(() => null);
      held?.drawing.close();
      held?.frames.close();
    },
  };
}

/**
 * The frames for the core: composed there from the recording it decodes where the edit allows
 * (the page then draws only the layer beneath the picture, when it changes), else drawn here.
 */
function pictures_for_the_core(request: ExportRequest, prepared: Prepared, core: CoreEncoding, schedule: readonly ScheduledFrame[], page: ReturnType<typeof page_drawing>) {
  return async function* (id: string): AsyncGenerator<CoreFrame> {
    if (core_can_compose(prepared) && core_composes(core)) {
      const recordings = prepared.layered ? [core.openRecording(id, request.screenSrc!, 'screen'), core.openRecording(id, request.cameraSrc!, 'camera')] : [core.openRecording(id, request.primarySrc)];
      const opened = await Promise.all(recordings).then(
        () => true,
        // A recording the core cannot read (not a file here, a codec it lacks) is drawn on the page.
        () => false,
      );
      if (opened) {
        yield* core_frames(prepared, schedule, page.drawing, request.signal);
        return;
      }
    }
    const drawing = await page.drawing();
    for await (const pixels of pixels_in_order(drawing, schedule.map((frame) => frame.sourceTimeMs), request.signal)) yield { pixels };
  };
}

async function encode_in_the_core(request: ExportRequest, prepared: Prepared, format: ExportFormat, core: CoreEncoding): Promise<ExportResult> {
  const { canvas } = prepared;
  const [fps, sound] = await frame_rate_and_sound(request, prepared);
  for (const element of prepared.sources.all) element.pause();
  const schedule = frame_schedule(prepared.ranges, fps);
  const page = page_drawing(request, prepared);
  let blob: Blob;
  try {
    blob = await encode_in_core({
      core,
      format,
      quality: quality_level(request.quality),
      width: canvas.width,
      height: canvas.height,
      fps,
      frames: schedule,
      totalMs: prepared.totalMs,
      sound,
      pictures: pictures_for_the_core(request, prepared, core, schedule, page),
      signal: request.signal,
      ...(request.onProgress !== undefined ? { onProgress: request.onProgress } : {}),
    });
  } finally {
    await page.close();
  }
  const codecs = core_codecs(format, canvas.width, canvas.height, fps);
  return {
    blob,
    format: format.id,
    mimeType: format.mimeType,
    extension: format.extension,
    encoder: 'core',
    videoCodec: codecs.video,
    audioCodec: sound !== null ? codecs.audio : null,
    width: canvas.width,
    height: canvas.height,
    fps,
    durationMs: prepared.totalMs,
  };
}

async function encode_directly(request: ExportRequest, prepared: Prepared, format: ExportFormat): Promise<ExportResult> {
  const { canvas } = prepared;
  const [fps, sound] = await frame_rate_and_sound(request, prepared);
  const probe = web_view_encoder_probe();
  const quality = quality_level(request.quality);
  const video = await choose_video_encoder(probe, format, { width: canvas.width, height: canvas.height, fps, quality, preferHevc: request.preferHevc === true });
  if (!video.ok) throw new ExportFallbackError(video.reason);
  const audio = sound !== null ? await choose_audio_encoder(probe, format, quality) : null;
  if (audio !== null && !audio.ok) throw new ExportFallbackError(audio.reason);
  for (const element of prepared.sources.all) element.pause();
  const frames = await open_export_frame_sources(prepared, frame_addresses(request, prepared), request.signal);
  let blob: Blob;
  let drawing: ExportFrameDrawing | null = null;
  try {
    drawing = await open_export_frame_drawing(prepared, frames, request.signal);
    blob = await encode_direct({
      format,
      width: canvas.width,
      height: canvas.height,
      fps,
      frames: frame_schedule(prepared.ranges, fps),
      totalMs: prepared.totalMs,
      video: video.value,
      audio: audio?.value ?? null,
      sound,
      startFrame: drawing.startFrame,
      ahead: drawing.ahead,
      signal: request.signal,
      ...(request.onProgress !== undefined ? { onProgress: request.onProgress } : {}),
    });
  } finally {
    drawing?.close();
    frames.close();
  }
  return {
    blob,
    format: format.id,
    mimeType: format.mimeType,
    extension: format.extension,
    encoder: 'webcodecs',
    videoCodec: video.value.config.codec,
    audioCodec: audio?.value.config.codec ?? null,
    width: canvas.width,
    height: canvas.height,
    fps,
    durationMs: prepared.totalMs,
  };
}

async function clip_mix_without_recording(prepared: Prepared, request: ExportRequest): Promise<RenderedMix | null> {
  if (!has_audible_clips(prepared.plan)) return null;
  try {
    const { sources } = await load_clips(request.audioUrls ?? new Map(), request.signal, new DecodedAudioCache(), globalThis);
    return render_offline_mix({ plan: prepared.plan, sampleRate: MIX_RATE, channels: MIX_CHANNELS, recording: null, clips: sources, skipNormalize: true });
  } catch (error) {
    if (is_cancellation(error)) throw error;
    // Clips that cannot be loaded leave the recording with its own sound only.
    return null;
  }
}

async function record(request: ExportRequest, prepared: Prepared, fallbackReason?: string): Promise<ExportResult> {
  const { canvas, sources } = prepared;
  const { blob, fps } = await record_in_real_time({
    canvas,
    sources,
    ranges: prepared.ranges,
    totalMs: prepared.totalMs,
    ...(request.fps !== undefined ? { fps: request.fps } : {}),
    plan: prepared.plan,
    clipMix: await clip_mix_without_recording(prepared, request),
    drawAt: (sourceMs) => {
      follow_media(prepared, sourceMs);
      draw_at(prepared, sourceMs);
    },
    seekAll: async (sourceMs) => {
      await Promise.all([...sources.all.map((element) => seek_video(element, sourceMs, request.signal)), seek_media(prepared, sourceMs, request.signal)]);
    },
    signal: request.signal,
    ...(request.onProgress !== undefined ? { onProgress: request.onProgress } : {}),
  });
  const format = export_format(blob.type.startsWith('video/webm') ? 'webm' : 'mp4');
  return {
    blob,
    format: format.id,
    mimeType: blob.type || format.mimeType,
    extension: format.extension,
    encoder: 'mediarecorder',
    videoCodec: null,
    audioCodec: null,
    width: canvas.width,
    height: canvas.height,
    fps,
    durationMs: prepared.totalMs,
    ...(fallbackReason !== undefined ? { fallbackReason } : {}),
  };
}

function error_message(error: unknown): string {
  return error instanceof Error && error.message !== '' ? error.message : 'unknown error';
}

/** Whether an export of the request is encoded by the core: asked for, or `auto` where the web view's encoding loses frames. */
export function encodes_in_core(request: Pick<ExportRequest, 'encoder' | 'coreEncoding'>, userAgent: string = globalThis.navigator?.userAgent ?? ''): boolean {
  const encoder = request.encoder ?? (app_config.features.realExport ? 'auto' : 'mediarecorder');
  return encoder === 'core' || (encoder === 'auto' && request.coreEncoding !== undefined && prefers_core_encoding(web_engine(userAgent)));
}

/** Renders an edit into one finished file: directly encoded where the web view can, else recorded in real time. */
export async function export_edited_video(request: ExportRequest): Promise<ExportResult> {
  const format = export_format(request.format ?? 'mp4');
  const encoder = request.encoder ?? (app_config.features.realExport ? 'auto' : 'mediarecorder');
  if (encodes_in_core(request)) {
    if (request.coreEncoding === undefined) throw new Error(NO_CORE_ENCODING);
    const prepared = await prepare(request);
    try {
      return await encode_in_the_core(request, prepared, format, request.coreEncoding!);
    } finally {
      prepared.dispose();
    }
  }
  const support = edited_export_support();
  if (!support.supported) throw new Error(support.reason ?? undefined);
  const prepared = await prepare(request);
  try {
    if (encoder === 'mediarecorder') return await record(request, prepared);
    if (!support.webCodecs) return await record(request, prepared, RECORDED_WITHOUT_WEBCODECS);
    try {
      return await encode_directly(request, prepared, format);
    } catch (error) {
      if (is_cancellation(error) || encoder === 'webcodecs') throw error;
      const reason = (error instanceof ExportFallbackError ? error.message : direct_failed(error_message(error))) + RECORDED_INSTEAD;
      const realtime = realtime_support();
      // Without real-time recording the direct failure is the one that says what went wrong.
      if (!realtime.supported) throw error;
      return await record(request, prepared, reason);
    }
  } finally {
    prepared.dispose();
  }
}

/** The edit recorded in real time, whatever the web view encodes (GIFs and agent renders). */
export async function record_edited_video(request: ExportRequest): Promise<Blob> {
  const prepared = await prepare(request);
  try {
    return (await record(request, prepared)).blob;
  } finally {
    prepared.dispose();
  }
}
