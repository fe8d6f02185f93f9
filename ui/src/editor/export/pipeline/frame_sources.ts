import type { Picture, RenderSources } from '../../../render/render_types';
import { is_cancellation } from './cancellation';
import { open_frame_feed, type FrameFeed } from './decoded_frames';
import { seek_video } from './export_sources';
import type { ExportRequest } from './export_request';
import type { Prepared } from './prepared_edit';
import { ranged_reader } from './ranged_reader';
import { read_video_track } from './video_track';

/** A recording drawn frame by frame: decoded in order where the web view can, else seeked. */
interface FrameSource {
  picture(sourceMs: number): Promise<Picture>;
  close(): void;
}

/** The pictures of every frame of a direct export, in schedule order. */
export interface ExportFrameSources {
  at(sourceMs: number): Promise<RenderSources>;
  /** How many of the recordings are decoded rather than seeked. */
  readonly decoded: number;
  close(): void;
}

function element_picture(video: HTMLVideoElement): Picture {
  return { image: video, width: video.videoWidth, height: video.videoHeight };
}

function seeked_source(video: HTMLVideoElement, signal: AbortSignal | undefined): FrameSource {
  return {
    picture: async (sourceMs) => {
      await seek_video(video, sourceMs, signal);
      return element_picture(video);
    },
    close: () => undefined,
  };
}

function decoded_source(feed: FrameFeed): FrameSource {
  return {
    // Half a millisecond in, as a seek would land.
    picture: async (sourceMs) => {
      const frame = await feed.frame_at(sourceMs + 0.5);
      return { image: frame, width: frame.displayWidth, height: frame.displayHeight };
    },
    close: () => feed.close(),
  };
}

function can_decode(scope: typeof globalThis): boolean {
  return typeof scope.VideoDecoder === 'function' && typeof scope.EncodedVideoChunk === 'function';
}

/** A feed of the recording at `address`, or null where it cannot be decoded here (seeking then serves). */
async function open_feed(address: string, signal: AbortSignal | undefined, scope: typeof globalThis): Promise<FrameFeed | null> {
  if (!can_decode(scope)) return null;
  try {
    const read = ranged_reader(address, signal);
    const track = await read_video_track(read);
    return track === null ? null : await open_frame_feed(track, read, signal, scope);
  } catch (error) {
    if (is_cancellation(error)) throw error;
    return null;
  }
}

/** The recordings' addresses a direct export decodes: the layers when drawn separately, else the combined recording. */
export function frame_addresses(request: Pick<ExportRequest, 'primarySrc' | 'screenSrc' | 'cameraSrc'>, prepared: Pick<Prepared, 'layered'>) {
  const layered = prepared.layered;
  return { primary: request.primarySrc, screen: layered ? (request.screenSrc ?? null) : null, camera: layered ? (request.cameraSrc ?? null) : null };
}

/**
 * The sources a direct export draws from. Seeking a video element costs tens of milliseconds a
 * frame at 1080p, several times the drawing and encoding together; decoding the recording in
 * order costs a few. Each recording the web view can decode (an MP4 or MOV file read by ranges)
 * is decoded; the others are seeked.
 */
export async function open_export_frame_sources(
  prepared: Prepared,
  addresses: { readonly primary: string; readonly screen: string | null; readonly camera: string | null },
  signal: AbortSignal | undefined,
  scope: typeof globalThis = globalThis,
): Promise<ExportFrameSources> {
  const { sources } = prepared;
  let decoded = 0;
  const open = async (video: HTMLVideoElement, address: string | null) => {
    const feed = address !== null ? await open_feed(address, signal, scope) : null;
    if (feed === null) return seeked_source(video, signal);
    decoded += 1;
    return decoded_source(feed);
  };
  const layers = prepared.layered ? [await open(sources.screen!, addresses.screen), await open(sources.camera!, addresses.camera)] : [await open(sources.primary, addresses.primary)];
  return {
    at: async (sourceMs) => {
      const pictures = await Promise.all(layers.map((layer) => layer.picture(sourceMs)));
      return prepared.layered ? { screen: pictures[0]!, camera: pictures[1]!, cutout: prepared.cutout } : { primary: pictures[0]! };
    },
    decoded,
    close: () => {
      for (const layer of layers) layer.close();
    },
  };
}
