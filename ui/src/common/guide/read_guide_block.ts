import { finite_number, is_record } from './capture_event';
import { is_block_id, is_video_id, new_block_id, type IdPrefix } from './guide_ids';
import { guide_limits, MAX_TIME_MS } from './guide_limits';
import { multi_line_text, single_line_text } from './guide_text';
import type { CalloutTone, GuideBlock, VideoRef } from './guide_types';
import { read_guide_image } from './read_guide_image';
import { read_step_block } from './read_guide_step';
import { safe_web_url } from './safe_link_url';

const KINDS = ['step', 'text', 'callout', 'header', 'image', 'video'] as const;
const TONES: readonly CalloutTone[] = ['tip', 'note', 'warning', 'danger', 'success'];

function clamp_time(value: unknown): number | null {
  const n = finite_number(value);
  return n === null ? null : Math.round(Math.min(MAX_TIME_MS, Math.max(0, n)));
}

export function read_video_ref(value: unknown): VideoRef | null {
  if (!is_record(value)) return null;
  const videoId = is_video_id(value.videoId) ? value.videoId : null;
  const shareUrl = safe_web_url(value.shareUrl);
  if (videoId === null && shareUrl === null) return null;
  const startMs = clamp_time(value.startMs) ?? 0;
  const endMs = clamp_time(value.endMs);
  return {
    ...(videoId === null ? {} : { videoId }),
    ...(shareUrl === null ? {} : { shareUrl }),
    startMs,
    ...(endMs !== null && endMs > startMs ? { endMs } : {}),
  };
}

function caption_of(value: Record<string, unknown>): { caption?: string } {
  const caption = single_line_text(value.caption, guide_limits.caption);
  return caption === '' ? {} : { caption };
}

function read_kind(value: Record<string, unknown>, kind: (typeof KINDS)[number], id: string): GuideBlock | null {
  switch (kind) {
    case 'step':
      return read_step_block(value, id);
    case 'text': {
      const text = multi_line_text(value.text, guide_limits.textBlock);
      return text === '' ? null : { id, kind, text };
    }
    case 'callout': {
      const text = multi_line_text(value.text, guide_limits.calloutText);
      const title = single_line_text(value.title, guide_limits.calloutTitle);
      if (text === '' && title === '') return null;
      const tone = TONES.find((t) => t === value.tone) ?? 'note';
      return { id, kind, tone, text, ...(title === '' ? {} : { title }) };
    }
    case 'header': {
      const text = single_line_text(value.text, guide_limits.headerText);
      return text === '' ? null : { id, kind, level: value.level === 2 ? 2 : 1, text };
    }
    case 'image': {
      const image = read_guide_image(value.image);
      return image === null ? null : { id, kind, image, ...caption_of(value) };
    }
    case 'video': {
      const video = read_video_ref(value.video);
      if (video === null) return null;
      const poster = read_guide_image(value.poster);
      return { id, kind, video, ...caption_of(value), ...(poster === null ? {} : { poster }) };
    }
  }
}

/** A block of a known kind with its id, or null when it is dropped. `taken` holds the ids already used. */
export function read_guide_block(value: unknown, taken: Set<string>): GuideBlock | null {
  if (!is_record(value)) return null;
  const kind = KINDS.find((k) => k === value.kind);
  if (kind === undefined) return null;
  const id = is_block_id(value.id) && !taken.has(value.id) ? value.id : new_block_id(kind as IdPrefix);
  const block = read_kind(value, kind, id);
  if (block !== null) taken.add(block.id);
  return block;
}
