import { pace_canvas_stream } from '../../../render/canvas_pacing';
import { master_gain } from '../../../edit_model/audio/master_gain';
import type { TimeRange } from '../../../edit_model/state/edit_state_types';
import { recording_bitrate, RECORDING_AUDIO_BITRATE } from '../formats/bitrates';
import { recording_frame_rate } from '../formats/frame_rate';
import { repair_webm_duration } from '../container/webm_duration';
import type { RenderedMix } from '../mix/offline_mix';
import type { MixPlan } from '../mix/mix_plan';
import { check_canceled, ExportCanceledError, settle_within, wait_for_event } from './cancellation';
import { realtime_recording_trusted, recording_type, web_engine } from './engine';
import {
  CANVAS_NOT_READABLE,
  NEEDS_BROWSER,
  NO_CANVAS_STREAM,
  NO_MEDIA_RECORDER,
  NO_RECORDING_TYPE,
  NO_VIDEO_DATA,
  PLAYBACK_NOT_STARTED,
  PLAYBACK_STALLED,
  RECORDER_NOT_FINISHED,
  RECORDER_NOT_PAUSED,
  RECORDER_STOPPED,
  RECORDER_UNRELIABLE,
} from './export_texts';
import type { ExportSources } from './export_sources';
import type { ProgressRecord } from './direct_encode';

const LAYER_DRIFT_S = 0.14;
const RANGE_END_SLACK_MS = 17;
// How long the media elements and the recorder may take to answer before the export fails with a
// sentence: some web views leave play(), a pause or a stop pending forever.
export const MEDIA_ANSWER_MS = 10_000;

/**
 * Watches a playing element's time: fails once it has not moved for `stallMs` of the clock, so a
 * recording whose video stopped (a decoder stall, a lost source) ends instead of waiting forever.
 */
export function playback_watch(stallMs: number = MEDIA_ANSWER_MS): (mediaSeconds: number, nowMs: number) => void {
  let last = Number.NaN;
  let movedAtMs = Number.NaN;
  return (mediaSeconds, nowMs) => {
    if (mediaSeconds !== last || Number.isNaN(movedAtMs)) {
      last = mediaSeconds;
      movedAtMs = nowMs;
    } else if (nowMs - movedAtMs >= stallMs) {
      throw new Error(PLAYBACK_STALLED);
    }
  };
}

export type RealtimeSupport = { readonly supported: true; readonly mimeType: string } | { readonly supported: false; readonly reason: string };

/** Whether this web view can record an edit in real time, and as which type. */
export function realtime_support(scope: typeof globalThis = globalThis): RealtimeSupport {
  if (typeof scope.document === 'undefined') return { supported: false, reason: NEEDS_BROWSER };
  if (typeof scope.MediaRecorder !== 'function') return { supported: false, reason: NO_MEDIA_RECORDER };
  if (typeof HTMLCanvasElement.prototype.captureStream !== 'function') return { supported: false, reason: NO_CANVAS_STREAM };
  if (!realtime_recording_trusted(web_engine(scope.navigator.userAgent))) return { supported: false, reason: RECORDER_UNRELIABLE };
  const type = recording_type(typeof scope.MediaRecorder.isTypeSupported === 'function' ? (t) => scope.MediaRecorder.isTypeSupported(t) : undefined);
  return type === null ? { supported: false, reason: NO_RECORDING_TYPE } : { supported: true, mimeType: type };
}

export interface RealtimeJob {
  readonly canvas: HTMLCanvasElement;
  readonly sources: ExportSources;
  readonly ranges: readonly TimeRange[];
  readonly totalMs: number;
  readonly fps?: number;
  readonly plan: MixPlan;
  /** The clips' mix without the recording, when clips are audible. */
  readonly clipMix: RenderedMix | null;
  /** Brings media overlays to a time and draws the frame there. */
  readonly drawAt: (sourceMs: number) => void;
  readonly seekAll: (sourceMs: number) => Promise<void>;
  readonly signal: AbortSignal | undefined;
  readonly onProgress?: (progress: ProgressRecord) => void;
}

function next_animation_frame(limitMs: number): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, limitMs);
    requestAnimationFrame(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}

function security_message(error: unknown): unknown {
  return error instanceof DOMException && error.name === 'SecurityError' ? new Error(CANVAS_NOT_READABLE) : error;
}

/** Records the edit in real time from a canvas stream: the fallback, and the path of GIFs and agent renders. */
export async function record_in_real_time(job: RealtimeJob): Promise<{ blob: Blob; fps: number }> {
  const support = realtime_support();
  if (!support.supported) throw new Error(support.reason);
  const fps = recording_frame_rate(job.fps);
  const paced = pace_canvas_stream(job.canvas, fps);
  const videoTrack = paced.stream.getVideoTracks()[0];
  if (videoTrack !== undefined) videoTrack.contentHint = 'detail';
  const { primary, screen, camera, all } = job.sources;
  const audio = { muted: job.plan.recording.muted, gain: job.plan.recording.volume, fadeInMs: job.plan.recording.fade.inMs, fadeOutMs: job.plan.recording.fade.outMs };

  let context: AudioContext | null = null;
  let gain: GainNode | null = null;
  let destination: MediaStreamAudioDestinationNode | null = null;
  try {
    context = new AudioContext({ sampleRate: 48_000 });
    destination = context.createMediaStreamDestination();
    gain = context.createGain();
    gain.gain.value = master_gain(audio, 0, job.totalMs);
    context.createMediaElementSource(primary).connect(gain).connect(destination);
    for (const track of destination.stream.getAudioTracks()) paced.stream.addTrack(track);
  } catch {
    // The recording goes on silent rather than not at all.
    gain = null;
  }

  const recorder = new MediaRecorder(paced.stream, {
    mimeType: support.mimeType,
    videoBitsPerSecond: recording_bitrate(job.canvas.width, job.canvas.height, fps, support.mimeType),
    audioBitsPerSecond: RECORDING_AUDIO_BITRATE,
  });
  const pieces: Blob[] = [];
  let recorderError: unknown = null;
  recorder.ondataavailable = (event) => {
    if (event.data.size > 0) pieces.push(event.data);
  };
  recorder.onerror = (event) => {
    recorderError = (event as Event & { error?: DOMException }).error ?? new Error(RECORDER_STOPPED);
  };
  const stopped = new Promise<void>((resolve) => recorder.addEventListener('stop', () => resolve(), { once: true }));
  const clipNodes: AudioBufferSourceNode[] = [];
  try {
    let finishedBefore = 0;
    for (let index = 0; index < job.ranges.length; index += 1) {
      const range = job.ranges[index]!;
      check_canceled(job.signal);
      for (const video of all) video.pause();
      if (index > 0 && recorder.state === 'recording') {
        const paused = wait_for_event(recorder, ['pause'], { timeoutMs: MEDIA_ANSWER_MS, timeoutError: () => new Error(RECORDER_NOT_PAUSED), ...(job.signal !== undefined ? { signal: job.signal } : {}) });
        recorder.pause();
        await paused;
      }
      await job.seekAll(range.startMs);
      job.drawAt(range.startMs);
      if (index === 0) recorder.start(1000);
      else recorder.resume();
      paced.frame(true);
      await settle_within(Promise.all(all.map((video) => video.play())), MEDIA_ANSWER_MS, () => new Error(PLAYBACK_NOT_STARTED), job.signal);
      const watch = playback_watch();
      if (context !== null && destination !== null && job.clipMix !== null) {
        const buffer = context.createBuffer(job.clipMix.numberOfChannels, job.clipMix.length, job.clipMix.sampleRate);
        job.clipMix.planes.forEach((plane, channel) => buffer.copyToChannel(plane as Float32Array<ArrayBuffer>, channel));
        const node = context.createBufferSource();
        node.buffer = buffer;
        node.connect(destination);
        node.start(context.currentTime, finishedBefore / 1000, (range.endMs - range.startMs) / 1000);
        clipNodes.push(node);
      }
      for (;;) {
        await next_animation_frame(50);
        check_canceled(job.signal);
        if (recorderError !== null) throw recorderError;
        const now = primary.currentTime;
        if (!primary.ended) watch(now, performance.now());
        for (const layer of [screen, camera]) {
          if (layer !== null && Math.abs(layer.currentTime - now) > LAYER_DRIFT_S) layer.currentTime = now;
        }
        const sourceMs = now * 1000;
        const finished = finishedBefore + Math.max(0, sourceMs - range.startMs);
        if (gain !== null) gain.gain.value = master_gain(audio, finished, job.totalMs);
        const last = sourceMs >= range.endMs - RANGE_END_SLACK_MS || primary.ended;
        job.drawAt(Math.min(sourceMs, range.endMs));
        paced.frame(last);
        job.onProgress?.({ progress: Math.min(1, finished / job.totalMs), sourceTimeMs: sourceMs, renderedMs: finished, totalMs: job.totalMs });
        if (last) break;
      }
      finishedBefore += range.endMs - range.startMs;
      if (paced.manual) await next_animation_frame(50);
    }
    job.onProgress?.({ progress: 1, sourceTimeMs: job.ranges[job.ranges.length - 1]?.endMs ?? 0, renderedMs: job.totalMs, totalMs: job.totalMs });
    for (const video of all) video.pause();
    recorder.stop();
    await settle_within(stopped, MEDIA_ANSWER_MS, () => new Error(RECORDER_NOT_FINISHED), job.signal);
    if (recorderError !== null) throw recorderError;
    if (pieces.length === 0) throw new Error(NO_VIDEO_DATA);
    const type = recorder.mimeType || support.mimeType;
    const blob = new Blob(pieces, { type });
    return { blob: type.startsWith('video/webm') ? await repair_webm_duration(blob, job.totalMs) : blob, fps };
  } catch (error) {
    if (recorder.state !== 'inactive') recorder.stop();
    throw error instanceof ExportCanceledError ? error : security_message(error);
  } finally {
    for (const node of clipNodes) node.disconnect();
    for (const track of paced.stream.getTracks()) track.stop();
    void context?.close().catch(() => undefined);
  }
}
