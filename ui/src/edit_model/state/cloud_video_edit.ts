import type { ReactNode } from 'react';
import type { WorkingEditState } from './edit_state_types';
import type { ZoomEffect } from '../zoom/zoom_effects';

/** A cloud video opened in the editor: its media addresses and the edit it was saved with. */
export interface CloudVideoEdit {
  readonly videoId: string;
  readonly title: string;
  /** Who the editor works for: "Acme · Client editor". */
  readonly label: string;
  readonly durationMs: number;
  readonly screenUrl: string;
  readonly cameraUrl: string | null;
  readonly posterUrl: string | null;
  /** The saved edit as the backend keeps it; read as the editor reads any stored edit. */
  readonly editState: unknown;
  readonly zoomEffects: unknown;
  readonly editRevision: number;
  /** The saved caption track ({cues, style, language}), or null. */
  readonly captions: unknown;
}

/** A change of the open edit that a panel outside the editor's own asks for. */
export type ApplyEdit = (update: (state: WorkingEditState) => WorkingEditState) => void;

export interface CloudVideoEditorProps {
  readonly edit: CloudVideoEdit;
  /** Saves the edit and answers the revision the backend gave it. */
  readonly save: (editState: WorkingEditState, zoomEffects: readonly ZoomEffect[]) => Promise<number>;
  readonly onBack: () => void;
  readonly backLabel: string;
  readonly headerActions?: ReactNode;
  /** The panel beside the editor, which may change the edit through `apply`. */
  readonly sidePanel?: ((apply: ApplyEdit) => ReactNode) | undefined;
}
