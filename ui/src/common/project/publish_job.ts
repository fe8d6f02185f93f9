import type { ProjectEntry } from './project_entry';

/** A render of a project's current edit asked for outside the editor, with the logs it is drawn with. */
export interface PublishJob {
  readonly project: ProjectEntry;
  readonly editState: unknown;
  readonly zoomEffects: readonly unknown[];
  readonly durationMs: number;
  readonly hasCameraLayer: boolean;
  readonly cursorLog: unknown;
  readonly captionTrack: unknown;
  readonly captionStyle: unknown;
}
