import type { OutputAspect } from '../../../edit_model/state/edit_state_types';
import type { CaptionOverlay } from '../../../render/captions/caption_types';
import type { MediaRecords } from '../../../render/media/media_sources';
import type { ExportFormatId, ExportQuality, ExportResolution, FrameRateSetting } from '../formats/export_formats';
import type { CoreEncoding } from './core_encoding_types';
import type { ProgressRecord } from './direct_encode';

/** `core`: the page draws the frames and the core encodes them (`coreEncoding`). */
export type EncoderChoice = 'auto' | 'webcodecs' | 'mediarecorder' | 'core';

/** What a caller asks the pipeline to render. */
export interface ExportRequest {
  readonly primarySrc: string;
  readonly screenSrc?: string | null;
  readonly cameraSrc?: string | null;
  /** The recording's length. */
  readonly durationMs: number;
  readonly editState: unknown;
  readonly zoomEffects?: unknown;
  readonly supplementalTextOverlays?: readonly CaptionOverlay[];
  /**
   * The media library's files of the edit's media overlays, by media id. Without it media
   * overlays are not drawn, as the editor's preview does not draw them without the library.
   */
  readonly graphicUrls?: MediaRecords;
  readonly audioUrls?: ReadonlyMap<string, string>;
  readonly cursorTrack?: unknown;
  readonly resolution?: ExportResolution;
  /** An output shape other than the edit's own. */
  readonly aspect?: OutputAspect | null;
  readonly width?: number;
  readonly height?: number;
  readonly format?: ExportFormatId;
  readonly frameRate?: FrameRateSetting;
  readonly quality?: ExportQuality;
  readonly preferHevc?: boolean;
  readonly fps?: number;
  readonly encoder?: EncoderChoice;
  /** The core's encoder; `auto` takes it where the web view's own encoding loses frames. */
  readonly coreEncoding?: CoreEncoding;
  readonly signal?: AbortSignal;
  readonly onProgress?: (progress: ProgressRecord) => void;
}

export interface ExportResult {
  readonly blob: Blob;
  readonly format: ExportFormatId;
  readonly mimeType: string;
  readonly extension: string;
  readonly encoder: 'webcodecs' | 'mediarecorder' | 'core';
  readonly videoCodec: string | null;
  readonly audioCodec: string | null;
  readonly width: number;
  readonly height: number;
  readonly fps: number;
  readonly durationMs: number;
  readonly fallbackReason?: string;
}
