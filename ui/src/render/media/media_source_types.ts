/** What the compositor reads of a media overlay: its size and the picture at a media time. */
export interface MediaSource {
  readonly width: number;
  readonly height: number;
  /** Unknown (null) for pictures and for clips whose length is not known. */
  readonly durationMs: number | null;
  /** The picture at a time in the media file, or null while none is ready. */
  frameAt(mediaTimeMs: number): CanvasImageSource | null;
}
