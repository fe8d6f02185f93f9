/** The core's encoder of exports, as the caller's bridge to the core gives it. */
export interface CoreEncoding {
  begin(settings: { readonly format: string; readonly width: number; readonly height: number; readonly fps: number; readonly videoBitrate: number; readonly audioBitrate: number }): Promise<string>;
  /** A frame as BT.709 YUV 4:2:0 planes, packed. */
  frame(id: string, index: number, isKeyFrame: boolean, yuv: Uint8Array<ArrayBuffer>): Promise<unknown>;
  audio(id: string, index: number, samples: Float32Array<ArrayBuffer>): Promise<unknown>;
  /** The finished file's bytes. */
  finish(id: string): Promise<Uint8Array<ArrayBuffer>>;
  cancel(id: string): Promise<unknown>;
}
