// A screenshot inserted into an article as a figure, from a moment of the recording context or
// from a time of the article's recording. The web editor draws it the next time it opens the article.
import { finite_number, is_record } from '../record_values';
import { new_block_id } from '../guide/guide_ids';
import { article_limits, refused, type ArticleDocument, type CropRect, type PendingSource, type RuleOutcome, type TopicType } from './article_types';
import { new_image_id } from './article_ids';
import { inserted_screenshot_alt, screenshot_alt } from './alt_texts';
import { cut_utf16 } from '../guide/guide_text';
import { reread_article } from './article_rules';
import { moment_screen, type RecordingContext } from './recording_context';
import { pending_size } from './read_article_image';

export const SCREENSHOT_NOT_ADDED = 'The screenshot could not be added.';
export const CROP_REFUSED =
  'crop must be {x, y, width, height} as fractions of the frame between 0 and 1 (x + width and y + height at most 1; at least 0.02 wide and high).';
export const NO_TIME = 'Give timeMs (the recording time in milliseconds) or a momentId.';
export const NO_RECORDING = "This article has no recording to take a screenshot from. Give a momentId of a guide's step instead.";
export const NO_TOPICS_YET = 'The article has no topics yet. Write them with doc_save_draft first.';

export const no_topic_of_type = (type: string) => `The article has no ${type} topic. Write one with doc_save_draft first.`;
export const no_moment = (id: string) => `There is no moment ${id}. Use a momentId from doc_get_recording_context.`;
export const moment_without_frame = (id: string) => `Moment ${id} has no screenshot. Give timeMs instead.`;
export const past_the_end = (time: number, duration: number) => `timeMs ${time} is past the end of the recording (${duration} ms).`;
export const no_block = (id: string, type: string) =>
  `There is no block ${id} in the ${type} topic. Use "start", "end" or a block id from doc_get.`;

export interface ScreenshotRequest {
  readonly topic?: TopicType;
  readonly momentId?: string;
  readonly timeMs?: unknown;
  readonly crop?: unknown;
  readonly caption?: string;
  readonly alt?: string;
  readonly after?: string;
}

export interface InsertedScreenshot {
  readonly document: ArticleDocument;
  readonly blockId: string;
  readonly imageId: string;
  readonly timeMs: number;
  readonly topic: TopicType;
}

function read_crop_request(value: unknown): CropRect | null | 'refused' {
  if (value === undefined) return null;
  if (!is_record(value)) return 'refused';
  const [x, y, width, height] = [value.x, value.y, value.width, value.height].map(finite_number);
  if (x == null || y == null || width == null || height == null) return 'refused';
  const fits = x >= 0 && y >= 0 && width >= 0.02 && height >= 0.02 && x + width <= 1.0001 && y + height <= 1.0001;
  return fits ? { x, y, width, height } : 'refused';
}

export function insert_screenshot(document: ArticleDocument, request: ScreenshotRequest, context: RecordingContext | null): RuleOutcome<InsertedScreenshot> {
  const topicIndex = request.topic === undefined ? (document.topics.length > 0 ? 0 : -1) : document.topics.findIndex((t) => t.type === request.topic);
  const topic = document.topics[topicIndex];
  if (topic === undefined) return refused(request.topic === undefined ? NO_TOPICS_YET : no_topic_of_type(request.topic));
  const moment = request.momentId === undefined ? undefined : context?.moments.find((m) => m.momentId === request.momentId);
  if (request.momentId !== undefined && moment === undefined) return refused(no_moment(request.momentId));
  const crop = read_crop_request(request.crop);
  if (crop === 'refused') return refused(CROP_REFUSED);
  const video = document.source?.videoId ?? context?.source.videoId;

  let pending: PendingSource;
  let timeMs: number;
  if (moment !== undefined) {
    if (moment.frame === null) return refused(moment_without_frame(moment.momentId));
    if (moment.frame.kind === 'frame') {
      const { callout: _removed, ...frame } = moment.frame;
      pending = crop === null ? frame : { ...frame, crop };
    } else {
      pending = moment.frame;
    }
    timeMs = moment.timeMs;
  } else {
    const time = finite_number(request.timeMs);
    if (time === null || time < 0) return refused(NO_TIME);
    if (video === undefined) return refused(NO_RECORDING);
    timeMs = Math.round(time);
    const duration = context?.source.durationMs;
    if (duration !== undefined && timeMs > duration) return refused(past_the_end(timeMs, duration));
    pending = { kind: 'frame', videoId: video, timeMs, raw: true, ...(crop === null ? {} : { crop }) };
  }

  const sourceVideo = video ?? (pending.kind === 'frame' ? pending.videoId : undefined);
  const source = sourceVideo === undefined && pending.kind !== 'frame' ? undefined : { ...(sourceVideo === undefined ? {} : { videoId: sourceVideo }), startMs: timeMs };
  const given = request.alt?.trim() ?? '';
  const generated = moment?.label ? screenshot_alt({ label: moment.label, screen: moment_screen(moment) }) : inserted_screenshot_alt([], timeMs);
  const caption = request.caption?.trim() ?? '';
  const blockId = new_block_id('figure');
  const imageId = new_image_id();
  const figure = {
    id: blockId,
    kind: 'figure',
    ...(caption === '' ? {} : { caption }),
    ...(source === undefined ? {} : { source }),
    image: {
      imageId,
      ...(moment === undefined ? {} : { momentId: moment.momentId }),
      assetId: '',
      ...pending_size(pending),
      viewMode: 'full',
      alt: cut_utf16(given === '' ? generated : given, article_limits.alt),
      pending,
    },
  };

  const blocks: unknown[] = [...topic.blocks];
  const after = request.after;
  if (after === undefined || after === 'end') blocks.push(figure);
  else if (after === 'start') blocks.unshift(figure);
  else {
    const at = topic.blocks.findIndex((block) => block.id === after);
    if (at < 0) return refused(no_block(after, topic.type));
    blocks.splice(at + 1, 0, figure);
  }
  const topics = document.topics.map((t, i) => (i === topicIndex ? { ...t, blocks } : t));
  const read = reread_article({ ...document, topics }, SCREENSHOT_NOT_ADDED);
  if (!read.ok) return read;
  return { ok: true, value: { document: read.value, blockId, imageId, timeMs, topic: topic.type } };
}
