import { guide_from_recording } from '../../common/guide/guide_from_recording';
import { guide_limits, UNTITLED_GUIDE } from '../../common/guide/guide_limits';
import { cut_utf16 } from '../../common/guide/guide_text';
import type { GuideBlock, GuideDocument, StepBlock } from '../../common/guide/guide_types';
import { MAIN_VIDEO_CAPTION, new_video_block } from '../../common/guide/new_blocks';
import { new_guide_document } from '../../common/guide/normalize_sop_document';
import { fail_pending_frame, fill_pending_frame } from '../../common/guide/pending_frames';
import type { RecordingInput } from '../../common/guide/recording_input';
import type { StillRequest } from '../hosts/guide_stills';
import { read_project_transcript } from '../../edit_model/transcript/project_transcript';
import { new_draft, save_guide, type OpenedGuide } from './guide_access';
import { optional_text, required_text } from './guide_arguments';
import { type GuideRecording, link_step, open_guide_recording } from './guide_recording';
import { cloud_state, guide_store, type GuideToolServices } from './guide_services';
import { too_long } from './guide_texts';
import { apply_guide_operations } from './guide_update';
import { guide_view } from './guide_view';

export const MAX_RECORDING_STEPS = 60;
const STILL_NOT_RENDERED = 'The still could not be rendered.';

function optional_string(value: unknown, name: string, limit: number): string | undefined {
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'string') throw new Error(`${name} must be a string.`);
  if (value.trim().length > limit) throw new Error(too_long(name, limit));
  return optional_text(value);
}

function mode_of(value: unknown): 'clicks' | 'empty' {
  if (value === undefined || value === null) return 'clicks';
  if (value !== 'clicks' && value !== 'empty') throw new Error('mode must be clicks or empty.');
  return value;
}

async function saved_view(services: GuideToolServices, draft: Omit<OpenedGuide, 'document' | 'revision'>, document: GuideDocument, summary: string) {
  const revision = await save_guide(guide_store(services.guides), draft.id, document, 0, summary);
  return guide_view({ ...draft, document, revision }, cloud_state(null));
}

/** `sop_create`: a guide written from scratch, or with `fromVideoId` one drafted from a recording. */
export async function create_guide(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  guide_store(services.guides);
  if (args.fromVideoId !== undefined && args.fromVideoId !== null) {
    return create_guide_from_video(services, { videoId: args.fromVideoId, mode: args.mode, title: args.title });
  }
  const title = optional_string(args.title, 'title', guide_limits.title);
  const summary = optional_string(args.summary, 'summary', guide_limits.summary);
  const empty = new_guide_document({ ...(title === undefined ? {} : { title }), ...(summary === undefined ? {} : { summary }), source: { kind: 'mcp' } });
  const document = args.blocks === undefined ? empty : apply_guide_operations(empty, [{ type: 'insert_blocks', blocks: args.blocks, after: null }]).document;
  return saved_view(services, await new_draft(guide_store(services.guides)), document, 'Created by an AI agent');
}

function recording_input(recording: GuideRecording, words: readonly { readonly start: number; readonly end: number; readonly text: string }[]): RecordingInput {
  const { editState, durationMs } = recording.opened;
  return {
    durationMs,
    clicks: editState.interactions.clicks.map(({ startMs, x, y }) => ({ startMs, x, y })),
    keys: editState.interactions.keys.map(({ startMs, label }) => ({ startMs, label })),
    words,
    cuts: editState.cuts,
    trim: editState.trim,
  };
}

/** The stills a document's steps wait for, in block order. */
export function pending_stills(blocks: readonly GuideBlock[]): { readonly step: StepBlock; readonly frame: StillRequest }[] {
  return blocks.flatMap((block) => {
    if (block.kind !== 'step' || block.pendingFrame === undefined) return [];
    const { timeMs, raw, click, marks } = block.pendingFrame;
    return [{ step: block, frame: { timeMs, raw: raw === true, ...(click === undefined ? {} : { click }), ...(marks === undefined ? {} : { marks }) } }];
  });
}

function created_message(kind: string, kept: number, total: number, failed: number, linked: boolean): string {
  return [
    `Created a draft with ${kept} steps from the recording (${kind}); the stills are rendered.`,
    ...(total > kept ? [`Only the first ${MAX_RECORDING_STEPS} of ${total} steps were kept.`] : []),
    ...(failed > 0 ? [`${failed} ${failed === 1 ? 'still' : 'stills'} could not be rendered.`] : []),
    linked
      ? "Steps link to the recording's copy on Vantorix."
      : 'The recording is not on Vantorix (or is older than this edit), so steps are not linked to a video; share_video, then sop_add_video, adds it.',
  ].join(' ');
}

/** `sop_create_from_video`: a draft from a recording's clicks (or narration), its stills rendered and linked to the copy on the site. */
export async function create_guide_from_video(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const videoId = required_text(args, 'videoId');
  const mode = mode_of(args.mode);
  const title = optional_string(args.title, 'title', guide_limits.title);
  const recording = await open_guide_recording(services.library, videoId, await host.webUrl());
  const { project } = recording.opened;
  const transcript = await read_project_transcript(services.library, project, recording.opened.durationMs);
  const drafted = guide_from_recording(recording_input(recording, transcript.words ?? []), mode);
  let seen = 0;
  const blocks = drafted.blocks.filter((block) => block.kind !== 'step' || ++seen <= MAX_RECORDING_STEPS);
  const { videoId: linkedId } = recording.link;
  const document = new_guide_document({
    title: cut_utf16(title ?? (project.title.trim() === '' ? UNTITLED_GUIDE : project.title.trim()), guide_limits.title),
    blocks: linkedId === undefined ? blocks : [new_video_block({ videoId: linkedId, caption: MAIN_VIDEO_CAPTION }), ...blocks],
    source: { kind: 'recording', ...(linkedId === undefined ? {} : { videoId: linkedId }), captureId: project.id, capturedAt: Math.max(0, Math.round(project.createdAt)) },
  });
  const draft = await new_draft(guide_store(services.guides));
  const pending = pending_stills(document.blocks);
  let stills;
  try {
    stills = await host.renderFrames(draft.id, project.id, pending.map((entry) => entry.frame));
  } catch (error) {
    // A draft that never got its guide would sit in the list as an empty capture: it goes to the Trash.
    await host.remove(draft.id).catch(() => undefined);
    throw error;
  }
  let rendered = document;
  let failed = 0;
  pending.forEach(({ step }, index) => {
    const still = stills[index];
    if (still === undefined || 'error' in still) {
      failed += 1;
      rendered = fail_pending_frame(rendered, step.id, still?.error || STILL_NOT_RENDERED);
      return;
    }
    const filled = fill_pending_frame(rendered, step.id, still);
    rendered = {
      ...filled,
      blocks: filled.blocks.map((block) => (block.kind === 'step' && block.id === step.id ? link_step(block, recording, step.timestampMs ?? 0) : block)),
    };
  });
  const view = await saved_view(services, draft, rendered, `Created from ${project.title}`);
  const kept = Math.min(seen, MAX_RECORDING_STEPS);
  return { ...view, draftKind: drafted.kind, message: created_message(drafted.kind, kept, seen, failed, recording.link.videoMoments === 'edited') };
}
