import { is_record } from '../../common/guide/capture_event';
import { frame_step_image } from '../../common/guide/frame_step_image';
import type { GuideImageServices, RenderedPicture } from '../../common/guide/guide_image_services';
import type { FrameMark, GuideImage, GuidePoint } from '../../common/guide/guide_types';
import { error_text } from '../../common/error_text';
import type { PublishJob } from '../../common/project/publish_job';
import { type AgentProjectHost, open_project_for_agent } from '../tools/agent_project';
import { NO_SCREEN_VIDEO } from './agent_render';
import { bytes_reply } from './signed_in';
import { call_host_command } from './call_host_command';
import type { HostCommands } from './host_commands';

export const STILL_TIME_LIMIT_MS = 30_000;
export const STILL_STALLED = 'Rendering the still stalled. Keep the Vantorix window visible, then try again.';
export const STILL_FAILED = 'The still could not be rendered';

/** One still a tool asks for: a source time, the screen alone or the composed frame, and what to draw on it. */
export interface StillRequest {
  readonly timeMs: number;
  readonly raw?: boolean;
  /** Fractions 0–1 of the frame. */
  readonly click?: GuidePoint;
  readonly marks?: readonly FrameMark[];
}

/** A still as a guide image, or why it could not be made; one per request, in order. */
export type StillResult = GuideImage | { readonly error: string };

/** The recording a grabber draws from: a publish job without its captions, which stills do not show. */
export type StillJob = Omit<PublishJob, 'captionTrack' | 'captionStyle'>;

/** Stills of one recording's edit, drawn by the export compositor; one request at a time. */
export interface StillGrabber {
  grab(timeMs: number, options: { readonly raw: boolean; readonly signal: AbortSignal }): Promise<{ readonly blob: Blob; readonly width: number; readonly height: number }>;
  dispose(): void;
}

export type StillGrabberOpener = (job: StillJob) => Promise<StillGrabber>;

/** Draws a screenshot editor's annotation document onto a picture, as PNG, releasing what it opened. */
export type PictureRenderer = (picture: Blob, annotations: unknown) => Promise<RenderedPicture>;

export interface GuideStillServices {
  readonly commands: Pick<HostCommands, 'showMain' | 'writeSopAsset' | 'readSopAsset' | 'recognizeTextBytes'>;
  readonly projects: AgentProjectHost;
  readonly openGrabber: StillGrabberOpener;
  readonly renderPicture: PictureRenderer;
  readonly randomUUID: () => string;
  readonly stillTimeLimitMs?: number;
}

/** The recogniser's lines with their boxes taken from fractions of the still to its pixels. */
export function lines_in_pixels(result: unknown, width: number, height: number): unknown[] {
  if (!is_record(result) || !Array.isArray(result.lines)) return [];
  return result.lines.flatMap((line: unknown) => {
    if (!is_record(line) || typeof line.text !== 'string' || !is_record(line.box)) return [];
    const { x, y, width: w, height: h } = line.box;
    if (typeof x !== 'number' || typeof y !== 'number' || typeof w !== 'number' || typeof h !== 'number') return [];
    return [{ text: line.text, rect: { x: x * width, y: y * height, width: w * width, height: h * height } }];
  });
}

/** Runs `work` with a signal that aborts after `limit_ms`; then it fails with the stalled sentence. */
async function within(limit_ms: number, work: (signal: AbortSignal) => Promise<GuideImage>): Promise<GuideImage> {
  const abort = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const stalled = new Promise<never>((_, reject) => {
    timer = setTimeout(() => {
      abort.abort();
      reject(new Error(STILL_STALLED));
    }, limit_ms);
  });
  try {
    return await Promise.race([work(abort.signal), stalled]);
  } finally {
    clearTimeout(timer);
  }
}

/**
 * Renders stills of a recording's current edit and stores each as a guide asset, its click and
 * marks drawn on a copy and its text read for blur suggestions. A still that fails or stalls is
 * reported in its own entry and the others go on; the grabber is released whatever happens.
 */
export async function render_guide_stills(services: GuideStillServices, sopId: string, projectId: string, frames: readonly StillRequest[]): Promise<StillResult[]> {
  if (frames.length === 0) return [];
  const { commands } = services;
  // Bringing the window forward only helps the drawing along; a refusal leaves it where it is.
  await commands.showMain(null).catch(() => undefined);
  const opened = await open_project_for_agent(services.projects, projectId, null);
  const { project } = opened;
  if (project.files.screen === null || project.files.screen === '') throw new Error(NO_SCREEN_VIDEO);
  const grabber = await services.openGrabber({
    project,
    editState: opened.editState,
    zoomEffects: opened.zoomEffects,
    durationMs: opened.durationMs,
    hasCameraLayer: opened.hasCameraLayer,
    cursorLog: await services.projects.cursorLog(project),
  });
  const images: GuideImageServices = {
    upload: async (blob) => {
      const assetId = `frame-${services.randomUUID().slice(0, 13)}`;
      await call_host_command(() => commands.writeSopAsset(sopId, assetId, blob));
      return { assetId };
    },
    render: services.renderPicture,
  };
  try {
    const results: StillResult[] = [];
    for (const frame of frames) {
      try {
        const image = await within(services.stillTimeLimitMs ?? STILL_TIME_LIMIT_MS, async (signal) => {
          const still = await grabber.grab(frame.timeMs, { raw: frame.raw === true, signal });
          const recognize = async (picture: Blob) => lines_in_pixels(await commands.recognizeTextBytes(picture), still.width, still.height);
          const built = await frame_step_image(still, { ...images, recognize }, {
            ...(frame.click === undefined ? {} : { click: frame.click }),
            ...(frame.marks === undefined ? {} : { marks: frame.marks }),
          });
          return built.image;
        });
        results.push(image);
      } catch (error) {
        results.push({ error: error_text(error, STILL_FAILED) || STILL_FAILED });
      }
    }
    return results;
  } finally {
    grabber.dispose();
  }
}

/** Draws annotations into a copy of a guide asset and stores the copy under `newAssetId`. */
export async function bake_guide_asset(services: Pick<GuideStillServices, 'commands' | 'renderPicture'>, sopId: string, assetId: string, annotations: unknown, newAssetId: string): Promise<RenderedPicture> {
  const { commands } = services;
  const bytes = bytes_reply(await call_host_command(() => commands.readSopAsset(sopId, assetId)));
  const rendered = await services.renderPicture(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'image/png' }), annotations);
  await call_host_command(() => commands.writeSopAsset(sopId, newAssetId, rendered.blob));
  return rendered;
}
