import type { ScreenPlacement } from '../../../render/screen_placement';

/** A frame the core composes: the recording's picture of `sourceUs` placed over layer `underLayer`, under overlay `overLayer`. */
export interface ComposedFrame {
  readonly sourceUs: number;
  readonly underLayer: number;
  readonly placement: ScreenPlacement;
  readonly overLayer?: number;
  /** Where the camera's picture of the same time goes, over the screen's. */
  readonly camera?: ScreenPlacement;
  /** The camera's shadow on the screen's picture: a shadow layer, numbered apart from overlays. */
  readonly cameraShadow?: number;
}

/** Pixels drawn over part of the frame: RGBA with straight alpha, `width` × `height` at (x, y). */
export interface OverlayPixels {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly rgba: Uint8Array<ArrayBuffer>;
}

/** The core's encoder of exports, as the caller's bridge to the core gives it. */
export interface CoreEncoding {
  begin(settings: { readonly format: string; readonly width: number; readonly height: number; readonly fps: number; readonly videoBitrate: number; readonly audioBitrate: number }): Promise<string>;
  /** A frame as BT.709 YUV 4:2:0 planes, packed. */
  frame(id: string, index: number, isKeyFrame: boolean, yuv: Uint8Array<ArrayBuffer>): Promise<unknown>;
  audio(id: string, index: number, samples: Float32Array<ArrayBuffer>): Promise<unknown>;
  /** The finished file's bytes. */
  finish(id: string): Promise<Uint8Array<ArrayBuffer>>;
  cancel(id: string): Promise<unknown>;
  /**
   * Has the core decode the recording at `address` for composed frames; rejects where it cannot
   * (an address that is no local file of this page's, a file it cannot decode).
   */
  openRecording?(id: string, address: string, layer?: 'screen' | 'camera'): Promise<unknown>;
  /** Layer `index` beneath composed frames, as BT.709 YUV 4:2:0 planes, packed. */
  layer?(id: string, index: number, yuv: Uint8Array<ArrayBuffer>): Promise<unknown>;
  /** Overlay layer `index` (over everything, or the camera's shadow), numbered apart for each kind. */
  overlay?(id: string, index: number, pixels: OverlayPixels, kind?: 'over' | 'camera-shadow'): Promise<unknown>;
  composedFrame?(id: string, index: number, isKeyFrame: boolean, frame: ComposedFrame): Promise<unknown>;
}
