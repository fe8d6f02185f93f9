import type { OverlayObject, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { visible_layers } from '../../edit_model/tracks/overlay_layers';
import { animated_source, type AnimatedSource } from './animated_source';
import { decode_gif } from './decode_gif';
import { kind_word, overlay_file } from './media_files';
import { canceled, fetch_bytes, is_cancel, load_picture, media_load_message } from './media_load';
import type { MediaMode, MediaRecord, MediaSource, OverlayVideo } from './media_source_types';
import { capture_still, clip_duration, hidden_video, release_video, video_ready, video_source } from './overlay_video';

export interface OpenMediaOptions {
  readonly mode: MediaMode;
  readonly signal?: AbortSignal;
  /** Asks storage to allow this site before an export reads a file. */
  readonly primeCors?: (address: string, signal: AbortSignal | undefined) => Promise<void> | void;
  readonly onFailed?: (overlay: OverlayObject, message: string) => void;
  readonly onReady?: () => void;
}

/** The media overlays' sources while they are open; filled in as each one opens. */
export interface OpenedMedia {
  /** By "item:{overlay id}" for clips, by media id for pictures and GIFs. */
  readonly sources: Map<string, MediaSource>;
  readonly videos: OverlayVideo[];
  /** Settles once every source has opened or failed; in an export it fails with the first failure. */
  readonly loaded: Promise<void>;
  /** Releases everything, also what is still opening. Calling it again does nothing. */
  dispose(): void;
}

export type MediaRecords = ReadonlyMap<string, MediaRecord> | Readonly<Record<string, MediaRecord>>;

function record_of(media: MediaRecords, id: string): MediaRecord | undefined {
  return media instanceof Map ? media.get(id) : (media as Readonly<Record<string, MediaRecord>>)[id];
}

const MEDIA_KINDS = ['image', 'gif', 'video'];

/** The media overlays of the visible overlay tracks: the ones a frame draws from files. */
export function media_objects(state: Pick<WorkingEditState, 'textOverlays' | 'objects' | 'interactions' | 'timeline'>): OverlayObject[] {
  return visible_layers(state).flatMap((layer) => layer.objects.filter((object) => MEDIA_KINDS.includes(object.kind) && object.mediaId !== undefined));
}

/**
 * Opens a source for every media overlay of the visible overlay tracks: pictures and GIFs once per
 * file, every clip on its own hidden element. In an export every one must open and clips are
 * fetched whole first; in the preview a failure is reported and the others open regardless.
 */
export function open_media_sources(state: Pick<WorkingEditState, 'textOverlays' | 'objects' | 'interactions' | 'timeline'>, media: MediaRecords, options: OpenMediaOptions): OpenedMedia {
  const { mode, signal } = options;
  const exporting = mode === 'export';
  const sources = new Map<string, MediaSource>();
  const videos: OverlayVideo[] = [];
  const pictures = new Map<string, Promise<HTMLImageElement>>();
  const gifs = new Map<string, Promise<AnimatedSource>>();
  const images: HTMLImageElement[] = [];
  const animations: AnimatedSource[] = [];
  const blobs: string[] = [];
  const elements: HTMLVideoElement[] = [];
  let disposed = false;

  const dispose = () => {
    if (disposed) return;
    disposed = true;
    for (const address of blobs.splice(0)) URL.revokeObjectURL(address);
    for (const element of elements.splice(0)) release_video(element);
    for (const animation of animations.splice(0)) animation.close();
    for (const image of images.splice(0)) image.src = '';
    sources.clear();
    videos.length = 0;
  };
  const stop_if_disposed = () => {
    if (signal?.aborted === true) throw canceled();
    if (disposed) throw canceled();
  };

  const open_picture = async (object: OverlayObject, address: string) => {
    let loading = pictures.get(address);
    if (loading === undefined) {
      loading = load_picture(address, exporting, signal).then((image) => {
        images.push(image);
        return image;
      });
      pictures.set(address, loading);
    }
    const image = await loading;
    stop_if_disposed();
    sources.set(object.mediaId!, { width: image.naturalWidth, height: image.naturalHeight, durationMs: null, frameAt: () => image });
  };

  const open_gif = async (object: OverlayObject, address: string) => {
    let loading = gifs.get(address);
    if (loading === undefined) {
      loading = fetch_bytes(address, signal, media_load_message('GIF'))
        .then(decode_gif)
        .then(animated_source)
        .then((animation) => {
          animations.push(animation);
          if (disposed) animation.close();
          return animation;
        });
      gifs.set(address, loading);
    }
    const animation = await loading;
    stop_if_disposed();
    sources.set(object.mediaId!, animation);
  };

  const open_video = async (object: OverlayObject, address: string) => {
    const audible = !exporting && object.kind === 'video' && object.muted !== true;
    let playable = address;
    if (exporting) {
      try {
        const bytes = await fetch_bytes(address, signal, media_load_message('video'));
        playable = URL.createObjectURL(new Blob([bytes as BlobPart]));
        blobs.push(playable);
      } catch (error) {
        if (is_cancel(error)) throw error;
        // The clip is played from its own address instead, read with CORS.
      }
      stop_if_disposed();
    }
    const element = hidden_video(playable, audible, exporting && playable === address);
    elements.push(element);
    if (disposed) release_video(element);
    await video_ready(element, signal);
    stop_if_disposed();
    const video: OverlayVideo = { overlay: object, element, durationMs: clip_duration(element, object), audible, still: null };
    if (exporting) video.still = await capture_still(element, null, signal);
    videos.push(video);
    sources.set(`item:${object.id}`, video_source(video));
  };

  const open_one = async (object: OverlayObject) => {
    const file = overlay_file(object, record_of(media, object.mediaId!), mode);
    if (file === null) {
      if (exporting) throw new Error(media_load_message(kind_word(object.kind)));
      return;
    }
    if (exporting && options.primeCors !== undefined) await options.primeCors(file.address, signal);
    stop_if_disposed();
    if (file.as === 'picture') await open_picture(object, file.address);
    else if (file.as === 'gif') await open_gif(object, file.address);
    else await open_video(object, file.address);
    options.onReady?.();
  };

  const objects = media_objects(state);
  const attempts = objects.map((object) =>
    open_one(object).catch((error: unknown) => {
      if (is_cancel(error) || disposed) throw canceled();
      const message = error instanceof Error ? error.message : media_load_message(kind_word(object.kind));
      options.onFailed?.(object, message);
      if (exporting) throw new Error(message);
    }),
  );
  const loaded = exporting
    ? Promise.all(attempts).then(
        () => undefined,
        (error: unknown) => {
          dispose();
          throw error;
        },
      )
    : Promise.allSettled(attempts).then(() => undefined);
  return { sources, videos, loaded, dispose };
}
