import { new_block_id } from './guide_ids';
import { guide_limits } from './guide_limits';
import { collapse_white_space, cut_utf16 } from './guide_text';
import type { GuideBlock, GuideDocument, GuideImage, PendingFrame, StepBlock, VideoRef } from './guide_types';

export interface NewStepOptions {
  readonly text?: string;
  readonly note?: string;
  readonly description?: string;
  readonly videoId?: string;
  readonly image?: GuideImage;
  readonly pendingFrame?: PendingFrame;
}

/** A step at a time of the recording; a given text counts as the user's own. */
export function new_step_block(timeMs: number, options: NewStepOptions = {}): StepBlock {
  const text = cut_utf16(collapse_white_space(options.text ?? ''), guide_limits.stepText);
  const note = cut_utf16((options.note ?? '').trim(), guide_limits.note);
  const description = cut_utf16((options.description ?? '').trim(), guide_limits.stepDescription);
  return {
    id: new_block_id('step'),
    kind: 'step',
    text,
    ...(note === '' ? {} : { note }),
    ...(description === '' ? {} : { description }),
    ...(options.image !== undefined ? { image: options.image } : {}),
    ...(text === '' ? {} : { textEdited: true as const }),
    timestampMs: Math.max(0, Math.round(timeMs)),
    ...(options.videoId === undefined ? {} : { videoId: options.videoId }),
    ...(options.image === undefined && options.pendingFrame !== undefined ? { pendingFrame: options.pendingFrame } : {}),
  };
}

export interface NewVideoOptions {
  readonly videoId?: string;
  readonly shareUrl?: string;
  readonly startMs?: number;
  readonly endMs?: number;
  readonly caption?: string;
}

export const MAIN_VIDEO_CAPTION = 'Watch the video';

/** A video block of a cloud recording or a shared address. */
export function new_video_block(options: NewVideoOptions): Extract<GuideBlock, { kind: 'video' }> {
  const startMs = Math.max(0, Math.round(options.startMs ?? 0));
  const endMs = options.endMs === undefined ? undefined : Math.round(options.endMs);
  const video: VideoRef = {
    startMs,
    ...(options.videoId === undefined ? {} : { videoId: options.videoId }),
    ...(options.shareUrl === undefined ? {} : { shareUrl: options.shareUrl }),
    ...(endMs !== undefined && endMs > startMs ? { endMs } : {}),
  };
  const caption = cut_utf16(collapse_white_space(options.caption ?? ''), guide_limits.caption);
  return { id: new_block_id('video'), kind: 'video', video, ...(caption === '' ? {} : { caption }) };
}

function main_video_index(document: GuideDocument): number {
  return document.blocks[0]?.kind === 'video' ? 0 : -1;
}

/** The guide's main video (its first block when that is a video) replaced, added or removed. */
export function set_main_video(document: GuideDocument, video: NewVideoOptions | null): GuideDocument {
  const current = main_video_index(document) === 0 ? (document.blocks[0] as Extract<GuideBlock, { kind: 'video' }>) : null;
  const rest = current === null ? document.blocks : document.blocks.slice(1);
  if (video === null) return { ...document, blocks: rest };
  const fresh = new_video_block(video);
  if (current !== null) {
    const caption = fresh.caption ?? current.caption ?? MAIN_VIDEO_CAPTION;
    const replaced = { ...fresh, id: current.id, caption, ...(current.poster === undefined ? {} : { poster: current.poster }) };
    return { ...document, blocks: [replaced, ...rest] };
  }
  if (document.blocks.length >= guide_limits.blocks) return document;
  return { ...document, blocks: [{ ...fresh, caption: fresh.caption ?? MAIN_VIDEO_CAPTION }, ...rest] };
}

/** A video block after `afterId` (at the top for null, at the end when not given), never above the main video. */
export function insert_video_block(document: GuideDocument, video: NewVideoOptions, afterId?: string | null): GuideDocument {
  if (document.blocks.length >= guide_limits.blocks) return document;
  const block = new_video_block(video);
  const floor = main_video_index(document) + 1;
  let at = afterId === undefined ? document.blocks.length : afterId === null ? 0 : document.blocks.findIndex((b) => b.id === afterId) + 1;
  if (at <= 0 && afterId !== null) at = document.blocks.length;
  at = Math.max(at, floor);
  return { ...document, blocks: [...document.blocks.slice(0, at), block, ...document.blocks.slice(at)] };
}

/** Share addresses given to the video blocks that have none, from the site and each block's path. */
export function with_share_addresses(document: GuideDocument, site: string, paths: ReadonlyMap<string, string>): GuideDocument {
  const base = site.replace(/\/$/, '');
  return {
    ...document,
    blocks: document.blocks.map((b) => {
      const path = paths.get(b.id);
      if (b.kind !== 'video' || path === undefined || b.video.shareUrl !== undefined) return b;
      return { ...b, video: { ...b.video, shareUrl: base + path } };
    }),
  };
}
