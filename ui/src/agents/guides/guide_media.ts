import { insert_blocks } from '../../common/guide/block_edits';
import { guide_limits, MAX_FRAME_MARKS } from '../../common/guide/guide_limits';
import type { FrameMark, GuideDocument, GuidePoint } from '../../common/guide/guide_types';
import { insert_video_block, MAIN_VIDEO_CAPTION, new_step_block, set_main_video } from '../../common/guide/new_blocks';
import { read_frame_mark } from '../../common/guide/read_guide_step';
import { merge_short_chunks, transcript_chunks, transcript_note_at } from '../../common/guide/transcript_chunks';
import { read_project_entry } from '../../common/project/project_entry';
import { fields, list, text } from '../../common/record_values';
import { read_project_transcript } from '../../edit_model/transcript/project_transcript';
import { open_guide, save_guide } from './guide_access';
import { after_block, expected_revision, required_text, time_ms } from './guide_arguments';
import { edited_time, link_step, open_guide_recording } from './guide_recording';
import { guide_store, type GuideToolServices } from './guide_services';
import { NOT_SIGNED_IN, too_long } from './guide_texts';
import { asset_path } from './guide_view';

const MARK_RULE =
  'is not a valid mark: kind rect | ellipse | redact | spotlight need x, y, width, height; arrow needs x, y, x2, y2; text needs text; badge needs x, y. All are fractions 0–1 of the frame.';

function optional_text_field(value: unknown, name: string, limit: number): string | undefined {
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'string') throw new Error(`${name} must be a string.`);
  if (value.length > limit) throw new Error(too_long(name, limit));
  return value;
}

function read_marks(value: unknown): FrameMark[] | undefined {
  if (value === undefined || value === null) return undefined;
  if (!Array.isArray(value)) throw new Error('annotate must be an array of marks.');
  if (value.length > MAX_FRAME_MARKS) throw new Error(`annotate takes at most ${MAX_FRAME_MARKS} marks.`);
  return value.map((entry: unknown, index) => {
    const mark = read_frame_mark(entry);
    if (mark === null) throw new Error(`annotate[${index}] ${MARK_RULE}`);
    return mark;
  });
}

function read_click(value: unknown): GuidePoint | undefined {
  if (value === undefined || value === null) return undefined;
  const point = fields(value);
  const inside = (n: unknown) => typeof n === 'number' && n >= 0 && n <= 1;
  if (point === null || !inside(point.x) || !inside(point.y)) throw new Error('click x and y are fractions 0–1 of the frame.');
  return { x: point.x as number, y: point.y as number };
}

/** The guide with a linked recording's copy as its main video, when it has none yet. */
function with_main_video(document: GuideDocument, videoId: string | undefined): GuideDocument {
  if (videoId === undefined || document.blocks[0]?.kind === 'video') return document;
  return set_main_video(document, { videoId, caption: MAIN_VIDEO_CAPTION });
}

/** `sop_add_frame`: a step with a still of a recording, placed after a block or at the end. */
export async function add_frame(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const videoId = required_text(args, 'videoId');
  if (args.timeMs === undefined || args.timeMs === null) throw new Error('timeMs is required.');
  const timeMs = time_ms(args.timeMs, 'timeMs') ?? 0;
  const expected = expected_revision(args.expectedRevision);
  const marks = read_marks(args.annotate);
  const click = read_click(args.click);
  const given = optional_text_field(args.text, 'text', guide_limits.stepText);
  const note = optional_text_field(args.note, 'note', guide_limits.note);
  const description = optional_text_field(args.description, 'description', guide_limits.stepDescription);
  const guide = await open_guide(host, id, services.locale);
  const after = after_block(guide.document, args.after);
  const recording = await open_guide_recording(services.library, videoId, await host.webUrl());
  const { project, durationMs } = recording.opened;
  if (timeMs > durationMs) throw new Error(`timeMs must be between 0 and ${durationMs} (the recording's length in source-time milliseconds).`);
  let text_of_step = given?.trim() ?? '';
  if (text_of_step === '') {
    const words = (await read_project_transcript(services.library, project, durationMs)).words ?? [];
    text_of_step = transcript_note_at(merge_short_chunks(transcript_chunks(words)), timeMs, guide_limits.stepText);
  }
  const [still] = await host.renderFrames(id, project.id, [{ timeMs, raw: args.raw === true, ...(click === undefined ? {} : { click }), ...(marks === undefined ? {} : { marks }) }]);
  if (still === undefined || 'error' in still) throw new Error(`The still could not be rendered: ${still?.error || 'unknown error'}`);
  const step = link_step(
    new_step_block(timeMs, { text: text_of_step, ...(note === undefined ? {} : { note }), ...(description === undefined ? {} : { description }), image: still }),
    recording,
    timeMs,
  );
  const document = with_main_video(insert_blocks(guide.document, [step], after), recording.link.videoId);
  const rounded = Math.round(timeMs);
  const revision = await save_guide(host, id, document, expected ?? guide.revision, `Added a still at ${rounded} ms`);
  const suggestions = still.suggestedRedactions?.length ?? 0;
  const redacted = marks?.some((mark) => mark.kind === 'redact') === true;
  return {
    sopId: id,
    stepId: step.id,
    revision,
    text: step.text,
    timeMs: rounded,
    imagePath: asset_path(guide, still.assetId),
    blurred: still.sourceAssetId !== undefined,
    pendingBlurs: suggestions,
    ...(suggestions > 0 ? { blurNote: 'Vozur Uriv found possible private details in this still: sop_blur blurs them.' } : {}),
    message: redacted
      ? 'The still is rendered with its marks baked in. The untouched frame stays on this computer and is never uploaded.'
      : 'The still is rendered.',
  };
}

/** A recording a guide can show: its id on the site, its length there, its title and whether its times are edited ones. */
interface GuideVideo {
  readonly cloudVideoId: string;
  readonly durationMs: number;
  readonly title: string;
  readonly mapTime: (ms: number) => number;
}

async function is_local_project(services: GuideToolServices, id: string): Promise<boolean> {
  try {
    return read_project_entry(await services.library.getProject(id)) !== null;
  } catch {
    // Not a project on this computer: the id may name a video on the account.
    return false;
  }
}

async function guide_video(services: GuideToolServices, videoId: string, clipped: boolean): Promise<GuideVideo> {
  const host = guide_store(services.guides);
  if (await is_local_project(services, videoId)) {
    const recording = await open_guide_recording(services.library, videoId, await host.webUrl());
    const { project } = recording.opened;
    if (recording.link.videoId === undefined) {
      throw new Error(`${project.title} is not on Vantorix yet, and a guide can only show recordings from Vantorix. Share it first (request_export, then share_video), then add it.`);
    }
    if (recording.link.videoMoments !== 'edited' && clipped) {
      throw new Error('The copy on Vantorix is older than this edit, so a clip cannot be placed in it. Share the project again, or add the whole video.');
    }
    return { cloudVideoId: recording.link.videoId, durationMs: recording.timeline.durationMs, title: project.title, mapTime: (ms) => edited_time(recording, ms) };
  }
  if (!(await host.signedIn())) throw new Error(NOT_SIGNED_IN);
  const choices = list(await host.cloudCall('videoChoices', {}));
  const found = choices.map(fields).find((choice) => text(choice?.videoId) === videoId);
  if (found === undefined || found === null) {
    throw new Error(
      `Recording not found: ${videoId}. list_videos lists the recordings on this computer; one already on Vantorix can be named by its Vantorix video ID (cloud.videoId in list_videos).`,
    );
  }
  const duration = typeof found.durationMs === 'number' && Number.isFinite(found.durationMs) ? found.durationMs : 0;
  return { cloudVideoId: videoId, durationMs: duration, title: text(found.title) ?? videoId, mapTime: (ms) => ms };
}

/** `sop_add_video`: a recording's copy on the site as a video block, whole or a clip, or as the main video. */
export async function add_video(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const videoId = required_text(args, 'videoId');
  const expected = expected_revision(args.expectedRevision);
  const start = time_ms(args.startMs, 'startMs');
  const end = time_ms(args.endMs, 'endMs');
  const caption = optional_text_field(args.caption, 'caption', guide_limits.caption);
  const asMain = args.asMain === true;
  const guide = await open_guide(host, id, services.locale);
  const after = after_block(guide.document, args.after);
  const video = await guide_video(services, videoId, (start ?? 0) > 0 || end !== null);
  const startMs = video.mapTime(start ?? 0);
  const endMs = end === null ? null : video.mapTime(end);
  if (startMs >= video.durationMs) throw new Error(`startMs must be from 0 to below ${video.durationMs}.`);
  if (endMs !== null && (endMs <= startMs || endMs > video.durationMs)) throw new Error(`endMs must be after startMs and at most ${video.durationMs}.`);
  const options = {
    videoId: video.cloudVideoId,
    startMs,
    ...(endMs === null ? {} : { endMs }),
    ...(caption === undefined ? (asMain ? { caption: MAIN_VIDEO_CAPTION } : {}) : { caption }),
  };
  const before = new Set(guide.document.blocks.map((block) => block.id));
  const document = asMain ? set_main_video(guide.document, options) : insert_video_block(guide.document, options, after);
  if (document === guide.document) throw new Error(`A guide holds at most ${guide_limits.blocks} blocks.`);
  const blockId = asMain ? document.blocks[0]?.id : document.blocks.find((block) => !before.has(block.id))?.id;
  const revision = await save_guide(host, id, document, expected ?? guide.revision, `Added ${video.title}`);
  return { sopId: id, blockId: blockId ?? null, revision, asMain, cloudVideoId: video.cloudVideoId };
}
