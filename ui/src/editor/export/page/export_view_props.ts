import type { ProjectVersion } from '../../../common/project/project_entry';
import type { ExportDestinations } from '../destinations/export_destinations';
import type { EditSource } from '../edit_source';
import type { CoreEncoding } from '../pipeline/core_encoding_types';

/** What the editor hands the export view of an edit. */
export interface ExportViewProps {
  readonly source: EditSource;
  readonly version: ProjectVersion | null;
  readonly destinations: ExportDestinations;
  /** Whether this build encodes exports with the web view's encoders; without, every file is recorded in real time. */
  readonly directEncoding: boolean;
  /** The web view's address of a file of the library. */
  readonly fileAddress: (path: string) => string;
  /** The core's encoder, which renders are handed to where the web view's own encoding loses frames. */
  readonly coreEncoding?: CoreEncoding;
  /** Saves the edit now; rejects with the reason when it cannot. */
  readonly save: () => Promise<void>;
  readonly onBack: () => void;
}
