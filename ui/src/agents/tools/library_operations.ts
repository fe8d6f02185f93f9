import { read_screenshots, type ScreenshotSummary } from '../../common/screenshot_entry';
import { PLACES } from '../../common/platform_names';
import { read_project_entry } from '../../common/project/project_entry';
import { code_point_count } from '../../edit_model/state/edit_values';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { word_statuses } from '../../edit_model/transcript/transcript_words';
import type { LibraryHost } from '../hosts/library_host';
import { open_project_for_agent } from './agent_project';
import { read_agent_project, version_fields } from './agent_project_target';
import { cloud_state, layers_record, published_state, screenshot_summary } from './agent_records';
import { read_project_transcript } from '../../edit_model/transcript/project_transcript';
import { list_library, read_list_options } from './library_listing';
import { read_page_request, transcript_page } from './transcript_page';

export const MAX_TITLE_CHARS = 200;
export const TITLE_NOT_TEXT = `title must be a string of 1–${MAX_TITLE_CHARS} characters.`;
export const ENTER_A_TITLE = `Enter a title: 1–${MAX_TITLE_CHARS} characters.`;
export const NO_WORD_TIMINGS = 'This transcript has no word timings. Re-transcribe it in Vantorix to edit by words.';
export const NO_TRANSCRIPT_YET = 'This project has no transcript yet. Transcribe it in the Vantorix editor first.';

export function screenshot_not_found(id: string): string {
  return `Screenshot not found: ${id}. list_screenshots lists the screenshots on ${PLACES.this_computer}.`;
}

/** The trimmed title of a rename, or the sentence that refuses it. */
export function check_title(value: unknown): string {
  if (typeof value !== 'string') throw new Error(TITLE_NOT_TEXT);
  const title = value.trim();
  if (title === '') throw new Error(ENTER_A_TITLE);
  const length = code_point_count(title);
  if (length > MAX_TITLE_CHARS) throw new Error(`Titles can be up to ${MAX_TITLE_CHARS} characters (this one has ${length}).`);
  return title;
}

/** The listing, reading and renaming operations of the desktop adapter. */
export interface LibraryOperations {
  listVideos(args: Readonly<Record<string, unknown>>): Promise<unknown>;
  listScreenshots(args: Readonly<Record<string, unknown>>): Promise<unknown>;
  getVideo(videoId: unknown, versionId: unknown): Promise<unknown>;
  getTranscript(args: Readonly<Record<string, unknown>>): Promise<unknown>;
  renameVideo(videoId: unknown, title: unknown): Promise<unknown>;
  renameScreenshot(screenshotId: unknown, title: unknown): Promise<unknown>;
  deleteScreenshot(screenshotId: unknown): Promise<unknown>;
}

type Library = Pick<
  LibraryHost,
  'listProjects' | 'getProject' | 'listScreenshots' | 'renameProject' | 'renameScreenshot' | 'deleteScreenshot' | 'transcript' | 'cursorLog' | 'keyLog' | 'probeDurationMs'
>;

async function find_screenshot(host: Pick<LibraryHost, 'listScreenshots'>, id: unknown): Promise<ScreenshotSummary> {
  const wanted = typeof id === 'string' ? id.trim() : '';
  const found = read_screenshots(await host.listScreenshots()).find((shot) => wanted !== '' && (shot.fileName === wanted || shot.path === wanted));
  if (found === undefined) throw new Error(screenshot_not_found(wanted));
  return found;
}

export function library_operations(host: Library): LibraryOperations {
  const head = (opened: Awaited<ReturnType<typeof open_project_for_agent>>) => ({ videoId: opened.project.id, ...version_fields(opened) });
  return {
    listVideos: async (args) => list_library(host, read_list_options(args, null)),
    listScreenshots: async (args) => list_library(host, read_list_options(args, 'images')),

    getVideo: async (videoId, versionId) => {
      const opened = await open_project_for_agent(host, videoId, versionId);
      const { project, version, editState } = opened;
      const timeline = edit_timeline_map(opened.durationMs, editState.cuts, editState.trim);
      const transcript = await read_project_transcript(host, project, opened.durationMs);
      return {
        ...head(opened),
        versionCount: project.versions.length + 1,
        title: version?.title ?? project.title,
        durationMs: opened.durationMs,
        editedDurationMs: timeline.durationMs,
        width: project.width,
        height: project.height,
        mode: project.mode,
        layers: layers_record(project),
        editRevision: version?.editRevision ?? project.editRevision,
        editState,
        zoomEffects: opened.zoomEffects,
        timeline: { trim: timeline.trim, keptRanges: timeline.ranges },
        transcript: { status: project.transcript?.status ?? 'none', wordTiming: transcript.wordTiming, wordCount: transcript.words?.length ?? 0 },
        graphicAssets: [],
        published: published_state(version ?? project),
        cloud: cloud_state(project),
      };
    },

    getTranscript: async (args) => {
      const request = read_page_request(args);
      const opened = await open_project_for_agent(host, args.videoId, args.versionId);
      const { project, editState } = opened;
      const transcript = await read_project_transcript(host, project, opened.durationMs);
      if (transcript.words === null) {
        const done = transcript.view.status === 'done';
        return {
          ...head(opened),
          status: project.transcript?.status ?? 'none',
          wordTiming: transcript.wordTiming,
          totalWords: 0,
          words: [],
          segments: done ? transcript.view.segments.map(({ start, end, text }) => ({ startMs: start, endMs: end, text })) : [],
          hint: done ? NO_WORD_TIMINGS : NO_TRANSCRIPT_YET,
        };
      }
      const states = word_statuses(transcript.words, editState.cuts, editState.trim);
      const page = transcript_page(transcript.words, states, transcript.view.segments, request);
      return {
        ...head(opened),
        status: project.transcript?.status ?? 'done',
        language: transcript.file?.language ?? null,
        wordTiming: transcript.wordTiming,
        totalWords: transcript.words.length,
        ...page,
      };
    },

    renameVideo: async (videoId, title) => {
      const wanted = check_title(title);
      const project = await read_agent_project(host, typeof videoId === 'string' ? videoId : String(videoId ?? ''));
      if (wanted === project.title) return { videoId: project.id, title: project.title, previousTitle: project.title, changed: false };
      const renamed = read_project_entry(await host.renameProject(project.id, wanted));
      const now = renamed ?? { id: project.id, title: wanted };
      return { videoId: now.id, title: now.title, previousTitle: project.title, changed: now.title !== project.title };
    },

    renameScreenshot: async (screenshotId, title) => {
      const wanted = check_title(title);
      const shot = await find_screenshot(host, screenshotId);
      const renamed = wanted === shot.title ? shot : (read_screenshots([await host.renameScreenshot(shot.path, wanted)])[0] ?? shot);
      return { ...screenshot_summary(renamed), previousScreenshotId: shot.fileName, previousTitle: shot.title, changed: renamed.path !== shot.path };
    },

    deleteScreenshot: async (screenshotId) => {
      const shot = await find_screenshot(host, screenshotId);
      await host.deleteScreenshot(shot.path);
      return { screenshotId: shot.fileName, title: shot.title, movedToTrash: true };
    },
  };
}
