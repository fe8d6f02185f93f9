import type { OverlayObject } from '../../edit_model/state/edit_state_types';

/** What the compositor reads of a media overlay: its size and the picture at a media time. */
export interface MediaSource {
  readonly width: number;
  readonly height: number;
  /** Unknown (null) for pictures and for clips whose length is not known. */
  readonly durationMs: number | null;
  /** The picture at a time in the media file, or null while none is ready. */
  frameAt(mediaTimeMs: number): CanvasImageSource | null;
}

/** The frame of a clip last captured for an export, with the clip time it shows. */
export interface VideoStill {
  readonly canvas: HTMLCanvasElement;
  timeMs: number;
}

/** A clip overlay playing on its own hidden video element. */
export interface OverlayVideo {
  readonly overlay: OverlayObject;
  readonly element: HTMLVideoElement;
  readonly durationMs: number | null;
  /** Whether its sound is heard (preview only). */
  readonly audible: boolean;
  /** In an export, the captured frame the compositor draws. */
  still: VideoStill | null;
}

/** The files of one media item of the media library. */
export interface MediaRecord {
  readonly original?: string | undefined;
  readonly mp4?: string | undefined;
  readonly proxy?: string | undefined;
}

export type MediaMode = 'preview' | 'export';
