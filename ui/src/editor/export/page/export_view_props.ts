import type { ProjectEntry, ProjectVersion } from '../../../common/project/project_entry';
import type { WorkingEditState } from '../../model/state/edit_state_types';

/** What the editor hands the export view of an edit. */
export interface ExportViewProps {
  readonly project: ProjectEntry;
  readonly version: ProjectVersion | null;
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly unknown[];
  readonly durationMs: number;
  readonly hasCameraLayer: boolean;
  readonly cursorSamples: readonly (readonly number[])[];
  /** Saves the edit now; rejects with the reason when it cannot. */
  readonly save: () => Promise<void>;
  readonly onBack: () => void;
}
