import { error_text } from '../../common/error_text';
import type { ProjectEntry } from '../../common/project/project_entry';
import type { PublishJob } from '../../common/project/publish_job';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { edit_timeline_map, publish_audio_ranges } from '../../edit_model/tracks/edit_timeline';
import { has_camera_layer } from '../../edit_model/versions/read_version_edit';
import { call_host_command } from './call_host_command';
import type { HostCommands } from './host_commands';

export const RENDER_WATCHDOG_MS = 60_000;
export const NO_SCREEN_VIDEO = 'This recording has no screen video';
export const RENDER_STALLED = 'Rendering stalled. Keep the Vantorix window visible while it renders, then try again.';
export const RENDER_FAILED = 'The video could not be rendered';
export const RENDERING_NOTICE = 'Rendering for an AI agent';
export const READY_NOTICE = 'Published video is ready';

/** Renders a job at its native size in this window; `onProgress` gets 0–1 and re-arms the watchdog. */
export type AgentRenderer = (job: PublishJob, signal: AbortSignal, onProgress: (progress: number) => void) => Promise<{ readonly blob: Blob }>;

/** The window's notices: a text and its description. */
export interface Notifier {
  info(text: string, description: string): void;
  success(text: string, description: string): void;
}

export interface AgentRenderServices {
  readonly commands: Pick<HostCommands, 'beginPublish' | 'finishPublish' | 'failPublish' | 'showMain' | 'getCaptionTrack'>;
  readonly cursorLog: (project: ProjectEntry) => Promise<unknown>;
  readonly render: AgentRenderer;
  readonly notify: Notifier;
  readonly watchdogMs?: number;
}

function render_key(projectId: string, versionId: string | null): string {
  return versionId === null ? projectId : `${projectId}:${versionId}`;
}

/**
 * The renders that agents asked for in this library window, by project and version, with the
 * revision each one renders. Lives as long as the page; one render per key and revision.
 */
export class AgentRenders {
  private readonly revisions = new Map<string, number>();

  constructor(private readonly services: AgentRenderServices) {}

  rendering(projectId: string, editRevision: number, versionId: string | null): boolean {
    return this.revisions.get(render_key(projectId, versionId)) === editRevision;
  }

  /** Marks the publish as begun (its failure is this call's) and renders on without waiting. */
  async start(project: ProjectEntry, edit: { editState: unknown; zoomEffects: readonly unknown[] }, durationMs: number, versionId: string | null): Promise<void> {
    const version = versionId === null ? undefined : project.versions.find((candidate) => candidate.id === versionId);
    const revision = version?.editRevision ?? project.editRevision;
    const target = version?.id ?? null;
    await call_host_command(() => this.services.commands.beginPublish(project.id, revision, target));
    void this.render_for_agent(project, edit, durationMs, target, version?.captionStyle ?? null, revision);
  }

  private async render_for_agent(
    project: ProjectEntry,
    edit: { editState: unknown; zoomEffects: readonly unknown[] },
    durationMs: number,
    versionId: string | null,
    captionStyle: unknown,
    revision: number,
  ): Promise<void> {
    const { commands, notify } = this.services;
    const key = render_key(project.id, versionId);
    this.revisions.set(key, revision);
    const abort = new AbortController();
    let stalled = false;
    let watchdog: ReturnType<typeof setTimeout> | undefined;
    const arm = () => {
      clearTimeout(watchdog);
      watchdog = setTimeout(() => {
        stalled = true;
        abort.abort();
      }, this.services.watchdogMs ?? RENDER_WATCHDOG_MS);
    };
    arm();
    try {
      // Bringing the window forward only helps the render along; a refusal leaves it where it is.
      await commands.showMain(null).catch(() => undefined);
      notify.info(RENDERING_NOTICE, `${project.title}: keep this window visible until it finishes.`);
      if (project.files.screen === null || project.files.screen === '') throw new Error(NO_SCREEN_VIDEO);
      const [cursorLog, captionTrack] = await Promise.all([
        this.services.cursorLog(project),
        // A project without captions, or whose track cannot be read, renders without them.
        commands.getCaptionTrack(project.id).catch(() => null),
      ]);
      const job: PublishJob = { ...edit, project, durationMs, hasCameraLayer: has_camera_layer(project), cursorLog, captionTrack, captionStyle };
      const { blob } = await this.services.render(job, abort.signal, arm);
      if (stalled) throw new Error(RENDER_STALLED);
      const state = edit.editState as WorkingEditState;
      await call_host_command(() =>
        commands.finishPublish(project.id, {
          blob,
          editRevision: revision,
          durationMs: edit_timeline_map(durationMs, state.cuts, state.trim).durationMs,
          audioRanges: publish_audio_ranges(state, durationMs),
          versionId,
        }),
      );
      notify.success(READY_NOTICE, project.title);
    } catch (error) {
      const message = stalled ? RENDER_STALLED : error_text(error, RENDER_FAILED) || RENDER_FAILED;
      // The render has failed either way; a core that cannot record it leaves the publish marked as rendering.
      await commands.failPublish(project.id, revision, message, versionId).catch(() => undefined);
    } finally {
      clearTimeout(watchdog);
      if (this.revisions.get(key) === revision) this.revisions.delete(key);
    }
  }
}
