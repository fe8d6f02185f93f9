import { build_guide_steps } from './build_guide_steps';
import { guide_limits } from './guide_limits';
import { cut_utf16 } from './guide_text';
import type { GuideBlock, StepBlock } from './guide_types';
import { interval_frame_times } from './frame_times';
import { MAIN_VIDEO_CAPTION, new_step_block, new_video_block } from './new_blocks';
import { pending_frame_at } from './pending_frames';
import { recording_events } from './recording_events';
import { is_kept_time, VIRTUAL_FRAME, type RecordingInput } from './recording_input';
import { mask_sensitive_values } from './sensitive_values';
import { merge_short_chunks, transcript_chunks, transcript_note_at } from './transcript_chunks';

export type RecordingGuideKind = 'clicks' | 'transcript' | 'scenes' | 'interval' | 'empty';

export interface RecordingGuide {
  readonly kind: RecordingGuideKind;
  readonly blocks: readonly GuideBlock[];
}

const MAX_STEPS = 200;
const BEFORE_ACTION_MS = 120;
const ACTIONS_BEFORE = new Set(['click', 'double_click', 'right_click', 'type']);

function click_steps(recording: RecordingInput): StepBlock[] {
  const chunks = merge_short_chunks(transcript_chunks(recording.words));
  return build_guide_steps(recording_events(recording), { hideSensitiveValues: true })
    .slice(0, MAX_STEPS)
    .map((step) => {
      const time = step.timestampMs ?? 0;
      const type = step.action?.type ?? 'other';
      const before = ACTIONS_BEFORE.has(type);
      const click = before ? recording.clicks.find((c) => Math.abs(c.startMs - time) <= 1) : undefined;
      const { image: _image, ...rest } = step;
      const note = transcript_note_at(chunks, time, guide_limits.note);
      return {
        ...rest,
        ...(note === '' ? {} : { note }),
        ...(recording.videoId === undefined ? {} : { videoId: recording.videoId }),
        pendingFrame: pending_frame_at(before ? time - BEFORE_ACTION_MS : time, {
          raw: true,
          ...(click === undefined ? {} : { point: { x: click.x * VIRTUAL_FRAME.width, y: click.y * VIRTUAL_FRAME.height } }),
        }),
      };
    });
}

function frame_steps(times: readonly number[], recording: RecordingInput, text?: (time: number) => string): StepBlock[] {
  return times.slice(0, MAX_STEPS).map((time) =>
    new_step_block(time, {
      ...(text === undefined ? {} : { text: text(time) }),
      ...(recording.videoId === undefined ? {} : { videoId: recording.videoId }),
      pendingFrame: pending_frame_at(time),
    }),
  );
}

/** Step blocks drafted from a recording: from its clicks, else its transcript, else scene changes or fixed intervals. */
export function guide_from_recording(recording: RecordingInput, mode: 'clicks' | 'empty' = 'clicks'): RecordingGuide {
  const video: GuideBlock[] =
    recording.videoId === undefined
      ? []
      : [new_video_block({ videoId: recording.videoId, startMs: Math.max(0, Math.round(recording.trim.startMs)), caption: MAIN_VIDEO_CAPTION })];
  if (mode === 'empty') return { kind: 'empty', blocks: video };
  const clicks = click_steps(recording);
  if (clicks.length > 0 && recording.clicks.some((c) => is_kept_time(recording, c.startMs))) return { kind: 'clicks', blocks: [...video, ...clicks] };
  const chunks = merge_short_chunks(transcript_chunks(recording.words)).filter((c) => is_kept_time(recording, (c.start + c.end) / 2));
  if (chunks.length > 0) {
    const texts = new Map(chunks.map((c) => [Math.round((c.start + c.end) / 2), cut_utf16(mask_sensitive_values(c.text), guide_limits.stepText)]));
    return { kind: 'transcript', blocks: [...video, ...frame_steps([...texts.keys()], recording, (t) => texts.get(t) ?? '')] };
  }
  const scenes = (recording.sceneChanges ?? []).filter((t) => is_kept_time(recording, t));
  if (scenes.length > 0) return { kind: 'scenes', blocks: [...video, ...frame_steps(scenes, recording)] };
  const interval = interval_frame_times(recording);
  if (interval.length > 0) return { kind: 'interval', blocks: [...video, ...frame_steps(interval, recording)] };
  return { kind: 'empty', blocks: video };
}
