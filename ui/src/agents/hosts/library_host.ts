import { type ProjectEntry, project_file_path } from '../../common/project/project_entry';
import type { NewVersion } from '../../desktop/edit_save_methods';
import { type AgentRenderer, AgentRenders, type Notifier } from './agent_render';
import { set_agent_thumbnail, type ThumbnailDrawer, type ThumbnailOutcome, type ThumbnailRequest } from './agent_thumbnail';
import { call_host_command, list_reply } from './call_host_command';
import type { HostCommands } from './host_commands';
import { signed_in } from './signed_in';

/** The arguments of `agent_save_edits`, as the edit tools build them. */
export interface SaveEditsRequest {
  readonly id: string;
  readonly expectedRevision: number;
  readonly editState: unknown;
  readonly zoomEffects: readonly unknown[];
  readonly summary: string;
  readonly versionId?: string | undefined;
}

export interface RestoreRequest {
  readonly id: string;
  readonly snapshotId: string;
  readonly expectedRevision?: number | null | undefined;
  readonly versionId?: string | null | undefined;
}

/** Reads a JSON file of a project folder through the window's file addresses; null when it cannot. */
export type ProjectJsonReader = (path: string) => Promise<unknown>;

/** The length in whole ms of a video file from its metadata in a hidden, muted element; 0 when it cannot tell. */
export type VideoDurationProbe = (path: string) => Promise<number>;

/** The edit a render draws: the current state and its zoom effects. */
export interface RenderEdit {
  readonly editState: unknown;
  readonly zoomEffects: readonly unknown[];
}

/** The library's operations for the tools: each wraps one native command and fails with its sentence. */
export interface LibraryHost {
  listProjects(): Promise<unknown>;
  getProject(id: string): Promise<unknown>;
  listScreenshots(): Promise<unknown[]>;
  renameProject(id: string, title: string): Promise<unknown>;
  renameScreenshot(path: string, title: string): Promise<unknown>;
  deleteScreenshot(path: string): Promise<unknown>;
  transcript(id: string): Promise<unknown>;
  cursorLog(project: Pick<ProjectEntry, 'dir' | 'files'>): Promise<unknown>;
  keyLog(project: Pick<ProjectEntry, 'dir' | 'files'>): Promise<unknown>;
  probeDurationMs(project: Pick<ProjectEntry, 'dir' | 'files'>): Promise<number>;
  saveEdits(request: SaveEditsRequest): Promise<unknown>;
  history(id: string, versionId?: string | null): Promise<unknown>;
  undo(id: string, versionId?: string | null): Promise<unknown>;
  restore(request: RestoreRequest): Promise<unknown>;
  createVersions(id: string, versions: readonly NewVersion[]): Promise<unknown>;
  updateVersion(id: string, versionId: string, patch: unknown): Promise<unknown>;
  setDefaultVersion(id: string, versionId: string): Promise<unknown>;
  deleteVersion(id: string, versionId: string): Promise<unknown>;
  signedIn(): Promise<boolean>;
  share(id: string, makePublic: boolean): Promise<unknown>;
  makeId(prefix: string): string;
  captionTrack(id: string): Promise<unknown>;
  saveCaptionTrack(id: string, track: unknown): Promise<unknown>;
  /** Draws and stores the project's (or version's) themed thumbnail; Main's cloud copy follows when signed in. */
  setThumbnail(project: ProjectEntry, request: ThumbnailRequest, versionId: string | null): Promise<ThumbnailOutcome>;
  /** Whether a render for an agent of exactly this revision of the project or version runs now. */
  rendering(projectId: string, editRevision: number, versionId: string | null): boolean;
  /** Marks the publish as started and starts the render in this window without waiting for it. */
  startExport(project: ProjectEntry, edit: RenderEdit, durationMs: number, versionId: string | null): Promise<void>;
}

export interface LibraryHostServices {
  readonly commands: HostCommands;
  readonly readProjectJson: ProjectJsonReader;
  readonly probeVideoDuration: VideoDurationProbe;
  readonly randomUUID: () => string;
  /** Draws themed thumbnails in this window. */
  readonly drawThumbnail: ThumbnailDrawer;
  /** Renders published videos in this window. */
  readonly renderForAgent: AgentRenderer;
  readonly notify: Notifier;
}

async function project_log(read: ProjectJsonReader, project: Pick<ProjectEntry, 'dir' | 'files'>, name: string | null): Promise<unknown> {
  if (name === null) return null;
  try {
    return await read(project_file_path(project, name));
  } catch {
    // A log that cannot be read is a recording without one: the tools then go without clicks or keys.
    return null;
  }
}

export function create_library_host({ commands, readProjectJson, probeVideoDuration, randomUUID, drawThumbnail, renderForAgent, notify }: LibraryHostServices): LibraryHost {
  const run = call_host_command;
  const cursorLog = (project: Pick<ProjectEntry, 'dir' | 'files'>) => project_log(readProjectJson, project, project.files.cursor);
  const renders = new AgentRenders({ commands, cursorLog, render: renderForAgent, notify });
  return {
    listProjects: () => run(() => commands.listProjects()),
    getProject: (id) => run(() => commands.getProject(id)),
    listScreenshots: async () => list_reply(await run(() => commands.listScreenshots())),
    renameProject: (id, title) => run(() => commands.renameProject(id, title)),
    renameScreenshot: (path, title) => run(() => commands.renameScreenshot(path, title)),
    deleteScreenshot: (path) => run(() => commands.deleteScreenshot(path)),
    transcript: (id) => run(() => commands.getTranscript(id)),
    cursorLog,
    keyLog: (project) => project_log(readProjectJson, project, project.files.keys),
    probeDurationMs: async (project) => {
      const screen = project.files.screen;
      if (screen === null) return 0;
      const ms = await probeVideoDuration(project_file_path(project, screen)).catch(() => 0);
      return Number.isFinite(ms) && ms > 0 ? Math.round(ms) : 0;
    },
    saveEdits: (request) =>
      run(() => commands.agentSaveEdits(request.id, request.expectedRevision, request.editState, request.zoomEffects, request.summary, request.versionId)),
    history: (id, versionId) => run(() => commands.agentHistory(id, versionId ?? null)),
    undo: (id, versionId) => run(() => commands.agentUndo(id, versionId ?? null)),
    restore: (request) => run(() => commands.agentRestore(request.id, request.snapshotId, request.expectedRevision ?? null, request.versionId ?? null)),
    createVersions: (id, versions) => run(() => commands.createVersions(id, versions)),
    updateVersion: (id, versionId, patch) => run(() => commands.updateVersion(id, versionId, patch)),
    setDefaultVersion: (id, versionId) => run(() => commands.setDefaultVersion(id, versionId)),
    deleteVersion: (id, versionId) => run(() => commands.deleteVersion(id, versionId)),
    signedIn: () => signed_in(commands),
    share: (id, makePublic) => run(() => commands.uploadPublished({ id, makePublic })),
    makeId: (prefix) => `${prefix}-${randomUUID().slice(0, 8)}`,
    captionTrack: (id) => run(() => commands.getCaptionTrack(id)),
    saveCaptionTrack: (id, track) => run(() => commands.saveCaptionTrack(id, track)),
    setThumbnail: (project, request, versionId) =>
      set_agent_thumbnail({ commands, draw: drawThumbnail, signedIn: () => signed_in(commands) }, project, request, versionId),
    rendering: (projectId, editRevision, versionId) => renders.rendering(projectId, editRevision, versionId),
    startExport: (project, edit, durationMs, versionId) => renders.start(project, edit, durationMs, versionId),
  };
}
