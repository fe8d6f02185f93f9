import { show_frame_at, type FrameWaitOptions } from '../../../common/video_presentation';
import { check_canceled, ExportCanceledError, MEDIA_WAIT_MS, wait_for_event } from './cancellation';
import { LAYERS_FAILED, source_load_failed, SOURCE_LOAD_TIMEOUT, timed_out_waiting } from './export_texts';

/** The hidden video elements an export plays its recordings in. */
export interface ExportSources {
  readonly primary: HTMLVideoElement;
  readonly screen: HTMLVideoElement | null;
  readonly camera: HTMLVideoElement | null;
  readonly all: readonly HTMLVideoElement[];
  dispose(): void;
}

function is_other_origin(address: string): boolean {
  try {
    const url = new URL(address, location.href);
    return (url.protocol === 'http:' || url.protocol === 'https:') && url.origin !== location.origin;
  } catch {
    return false;
  }
}

/** Asks storage on another origin to answer with cross-origin headers before the elements read it. */
export async function warm_up(address: string): Promise<void> {
  if (!is_other_origin(address)) return;
  try {
    await fetch(address, { headers: { Range: 'bytes=0-1023' }, mode: 'cors', cache: 'no-store' });
  } catch {
    // Only a hint to the storage; the element's own load reports a real failure.
  }
}

function hidden_video(address: string, muted: boolean): HTMLVideoElement {
  const video = document.createElement('video');
  video.crossOrigin = 'anonymous';
  video.preload = 'auto';
  video.playsInline = true;
  video.muted = muted;
  Object.assign(video.style, { position: 'fixed', left: '-10px', top: '-10px', width: '2px', height: '2px', opacity: '0', pointerEvents: 'none' });
  video.src = address;
  document.body.append(video);
  return video;
}

function dispose_video(video: HTMLVideoElement): void {
  video.pause();
  video.removeAttribute('src');
  video.load();
  video.remove();
}

function has_first_frame(video: HTMLVideoElement): boolean {
  return video.readyState >= HTMLMediaElement.HAVE_CURRENT_DATA && video.videoWidth > 0;
}

async function first_frame(video: HTMLVideoElement, signal: AbortSignal | undefined): Promise<void> {
  while (!has_first_frame(video)) {
    if (video.error !== null) throw new Error(source_load_failed(video.error.code));
    await wait_for_event(video, ['loadeddata', 'canplay', 'resize'], {
      ...(signal !== undefined ? { signal } : {}),
      failure: 'error',
      onFailure: () => new Error(source_load_failed(video.error?.code ?? null)),
      timeoutError: () => new Error(SOURCE_LOAD_TIMEOUT),
    });
  }
}

/** Opens the recording (and its separate layers when both are given) and waits for their first frames. */
export async function open_export_sources(
  addresses: { readonly primary: string; readonly screen?: string | null; readonly camera?: string | null },
  signal: AbortSignal | undefined,
): Promise<ExportSources> {
  const layered = typeof addresses.screen === 'string' && typeof addresses.camera === 'string';
  await Promise.all([addresses.primary, ...(layered ? [addresses.screen!, addresses.camera!] : [])].map(warm_up));
  check_canceled(signal);
  const primary = hidden_video(addresses.primary, false);
  const screen = layered ? hidden_video(addresses.screen!, true) : null;
  const camera = layered ? hidden_video(addresses.camera!, true) : null;
  const all = [primary, screen, camera].filter((video): video is HTMLVideoElement => video !== null);
  const sources: ExportSources = { primary, screen, camera, all, dispose: () => all.forEach(dispose_video) };
  try {
    await first_frame(primary, signal);
    if (screen !== null && camera !== null) {
      try {
        await Promise.all([first_frame(screen, signal), first_frame(camera, signal)]);
      } catch (error) {
        if (error instanceof ExportCanceledError) throw error;
        throw new Error(`${LAYERS_FAILED} ${error instanceof Error ? error.message : String(error)}`);
      }
    }
    return sources;
  } catch (error) {
    sources.dispose();
    throw error;
  }
}

/** How an export waits for a recording's frame: its deadline and sentences. */
export function export_frame_wait(video: HTMLVideoElement, signal: AbortSignal | undefined): FrameWaitOptions {
  return {
    ...(signal !== undefined ? { signal } : {}),
    timeout_ms: MEDIA_WAIT_MS,
    timed_out: (awaited) => new Error(timed_out_waiting(awaited)),
    failed: () => new Error(source_load_failed(video.error?.code ?? null)),
    aborted: () => new ExportCanceledError(),
  };
}

/** Moves an element to a source time (ms) when it is 15 ms or more away, and waits until it shows that frame. */
export function seek_video(video: HTMLVideoElement, sourceMs: number, signal: AbortSignal | undefined): Promise<void> {
  return show_frame_at(video, (sourceMs + 0.5) / 1000, export_frame_wait(video, signal));
}
