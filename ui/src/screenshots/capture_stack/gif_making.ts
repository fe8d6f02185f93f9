import { error_text } from '../../common/error_text';
import { SafeStorage } from '../../common/safe_storage';
import { gif_from_video } from '../../render/gif/gif_from_video';
import { GIF_SETTINGS_KEY, read_gif_settings } from '../../render/gif/gif_settings';
import { type Capture, gif_file_name, gif_refusal } from './stack_model';

// Making the GIF of a card of kind "gif" from its recording: read the MP4, encode it with the GIF
// export's settings, and store it among the project's exports.

export const RECORDING_MISSING = 'The recording is missing';
export const RECORDING_NOT_READ = 'Could not read the recording';
export const GIF_NOT_MADE = 'The GIF could not be made; the MP4 is kept';

export interface GifMakingServices {
  /** The local file's address for the page. */
  readonly fileAddress: (path: string) => string;
  readonly fetch: (address: string, init: { readonly signal: AbortSignal }) => Promise<Response>;
  /** Stores the GIF with the project's exports; answers the stored file's path. */
  readonly saveExport: (projectId: string, fileName: string, gif: Blob) => Promise<string>;
  /** The stored GIF settings' text, or null. */
  readonly settingsText: () => string | null;
}

export function browser_gif_services(fileAddress: (path: string) => string, saveExport: GifMakingServices['saveExport']): GifMakingServices {
  const storage = new SafeStorage(() => window.localStorage);
  return { fileAddress, fetch: (address, init) => fetch(address, init), saveExport, settingsText: () => storage.text(GIF_SETTINGS_KEY) };
}

/**
 * The stored GIF's path, or a failure with the sentence to show. A cancelled making rejects with
 * an AbortError, which the card reports nothing of.
 */
export async function make_capture_gif(capture: Capture, services: GifMakingServices, signal: AbortSignal, onProgress: (fraction: number) => void): Promise<string> {
  const refusal = capture.durationMs === null ? null : gif_refusal(capture.durationMs);
  if (refusal !== null) throw new Error(refusal);
  if (capture.path === '' || capture.projectId === null) throw new Error(RECORDING_MISSING);
  let recording: Blob;
  try {
    const response = await services.fetch(services.fileAddress(capture.path), { signal });
    if (!response.ok) throw new Error(RECORDING_NOT_READ);
    recording = new Blob([await response.arrayBuffer()], { type: 'video/mp4' });
  } catch (error) {
    if (signal.aborted) throw error;
    throw new Error(RECORDING_NOT_READ);
  }
  const gif = await gif_from_video(recording, read_gif_settings(services.settingsText()), { signal, onProgress });
  if (signal.aborted) throw new DOMException('The GIF was cancelled', 'AbortError');
  return services.saveExport(capture.projectId, gif_file_name(capture.path), gif);
}

/** The card's error after a failed making. */
export function gif_failure_text(error: unknown): string {
  const text = error_text(error, '');
  return text.trim() === '' ? GIF_NOT_MADE : text;
}

export const is_cancelled = (error: unknown) => error instanceof DOMException && error.name === 'AbortError';
