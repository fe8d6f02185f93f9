import { openable_link } from '../../../common/openable_link';
import { fields } from '../../../common/record_values';
import type { OutputAspect } from '../../../edit_model/state/edit_state_types';
import { desktop_file_name, gif_file_name, upload_title } from './file_names';
import { PLACES } from '../../../common/platform_names';

export const PROJECT_FOLDER = 'Project folder';
export const PROJECT_FOLDER_NOTE = `Saved in this recording's exports folder on ${PLACES.this_computer}.`;
export const CHOOSE_FOLDER = 'Choose folder…';
export const CLOUD_LABEL = 'Vantorix library';
export const SIGN_IN_FIRST = 'Sign in to Vantorix with Share first, then retry this format.';
const UPLOAD_STAGE = 'video';
const DEFAULT_UPLOAD_TYPE = 'video/mp4';

/** What the destinations need of the core: its commands and the two events of an export. */
export interface DestinationServices {
  saveExport(projectId: string, fileName: string, blob: Blob): Promise<unknown>;
  saveExportToFolder(folder: string, fileName: string, blob: Blob): Promise<unknown>;
  chooseExportFolder(): Promise<unknown>;
  revealPath(path: string): Promise<unknown>;
  account(): Promise<unknown>;
  uploadExport(options: Record<string, unknown>): Promise<unknown>;
  setExportBusy(busy: boolean): Promise<unknown>;
  hideMain(): Promise<unknown>;
  onUploadProgress(handler: (payload: unknown) => void): Promise<() => void>;
  onExportCloseRequested(handler: () => void): Promise<() => void>;
}

/** The project a set of destinations writes into. */
export interface DestinationProject {
  readonly id: string;
  readonly title: string;
  readonly dir: string;
  readonly hasCloudCopy: boolean;
}

export interface UploadRequest {
  readonly fileName: string;
  readonly blob: Blob;
  readonly aspect: OutputAspect | null;
  readonly durationMs: number;
  readonly onProgress: (fraction: number) => void;
}

/** Where the files of an export go on the desktop, and the guard of the window meanwhile. */
export interface ExportDestinations {
  readonly folder: {
    readonly label: string;
    readonly note: string;
    /** Saves into the project's exports folder; the saved path. */
    save(fileName: string, blob: Blob): Promise<string>;
    /** The folder picked in the panel, or null when the panel was dismissed. */
    choose(): Promise<string | null>;
    saveTo(folder: string, fileName: string, blob: Blob): Promise<string>;
    /** Shows a saved file, or the exports folder, in the file manager; failures are ignored. */
    reveal(path: string | null): void;
  };
  readonly cloud: {
    readonly label: string;
    readonly note: string;
    /** Saves the file into the project folder, then uploads it; the link to open, when it is one. */
    upload(request: UploadRequest): Promise<string | null>;
  };
  /** Saves a GIF of the GIF dialog into the exports folder; the saved path. */
  saveGif(fileName: string, blob: Blob): Promise<string>;
  readonly guard: {
    setBusy(busy: boolean): void;
    onCloseRequested(handler: () => void): Promise<() => void>;
    closeWindow(): Promise<void>;
  };
}

function record(value: unknown): Readonly<Record<string, unknown>> {
  return fields(value) ?? {};
}

function path_of(answer: unknown): string {
  if (typeof answer === 'string') return answer;
  const path = record(answer).path;
  return typeof path === 'string' ? path : '';
}

/**
 * The desktop's destinations for one project. A file saved into the project folder under a name
 * is not written again for the same file while these destinations live (an upload after the
 * save, a retried upload): the earlier path answers.
 */
export function desktop_export_destinations(services: DestinationServices, project: DestinationProject): ExportDestinations {
  const saved = new Map<string, { readonly blob: Blob; readonly path: Promise<string> }>();
  const save = (fileName: string, blob: Blob): Promise<string> => {
    const name = desktop_file_name(fileName);
    const earlier = saved.get(name);
    if (earlier !== undefined && earlier.blob === blob) return earlier.path;
    const path = services.saveExport(project.id, name, blob).then(path_of);
    saved.set(name, { blob, path });
    path.catch(() => {
      if (saved.get(name)?.path === path) saved.delete(name);
    });
    return path;
  };
  return {
    folder: {
      label: PROJECT_FOLDER,
      note: PROJECT_FOLDER_NOTE,
      save,
      choose: async () => {
        const picked = await services.chooseExportFolder();
        return typeof picked === 'string' && picked !== '' ? picked : null;
      },
      saveTo: async (folder, fileName, blob) => path_of(await services.saveExportToFolder(folder, desktop_file_name(fileName), blob)),
      reveal: (path) => void services.revealPath(path ?? `${project.dir}/exports`).catch(() => undefined),
    },
    cloud: {
      label: CLOUD_LABEL,
      note: project.hasCloudCopy ? 'Each format becomes its own video, linked to the shared recording.' : 'Each format becomes its own video in your library.',
      upload: async (request) => {
        if (record(await services.account()).signedIn !== true) throw new Error(SIGN_IN_FIRST);
        const fileName = desktop_file_name(request.fileName);
        await save(fileName, request.blob);
        const unlisten = await services.onUploadProgress((payload) => {
          const event = record(payload);
          const { sentBytes, totalBytes } = event;
          if (event.projectId !== project.id || event.stage !== UPLOAD_STAGE) return;
          if (typeof sentBytes === 'number' && typeof totalBytes === 'number' && totalBytes > 0) request.onProgress(Math.min(1, sentBytes / totalBytes));
        });
        try {
          const answer = record(
            await services.uploadExport({
              id: project.id,
              fileName,
              title: upload_title(project.title, request.aspect),
              aspect: request.aspect ?? '',
              durationMs: Math.round(request.durationMs),
              mimeType: request.blob.type !== '' ? request.blob.type : DEFAULT_UPLOAD_TYPE,
            }),
          );
          return openable_link(typeof answer.shareUrl === 'string' ? answer.shareUrl : null);
        } finally {
          unlisten();
        }
      },
    },
    saveGif: (fileName, blob) => save(gif_file_name(fileName), blob),
    guard: {
      setBusy: (busy) => void services.setExportBusy(busy).catch(() => undefined),
      onCloseRequested: (handler) => services.onExportCloseRequested(handler),
      closeWindow: async () => {
        await services.hideMain().catch(() => undefined);
      },
    },
  };
}
