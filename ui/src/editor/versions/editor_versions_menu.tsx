import { useMemo, useState } from 'react';
import type { ProjectEntry } from '../../common/project/project_entry';
import { app_config } from '../../desktop/app_config';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { ClipProposal } from './clip_dialog_model';
import { CreateClipDialog } from './create_clip_dialog';
import { create_versions_adapter } from './versions_adapter';
import { VersionsMenu } from './versions_menu';
import { VersionsPopover } from './versions_popover';

export interface EditorVersionsMenuProps {
  readonly project: ProjectEntry;
  /** "main" or the open version's id. */
  readonly versionId: string;
  readonly durationMs: number;
  /** The main edit's document as the editor holds it now (for a version without a state of its own). */
  readonly mainDocument: () => { readonly editState: WorkingEditState; readonly zoomEffects: readonly unknown[] };
  /** The open edit's trim: the clip dialog proposes it. */
  readonly trim: { readonly startMs: number; readonly endMs: number };
  readonly flush: () => Promise<void>;
  readonly form?: 'menu' | 'classic';
}

/** The versions menu of the editor's header, over the project's version commands. */
export function EditorVersionsMenu({ project, versionId, durationMs, mainDocument, trim, flush, form = 'menu' }: EditorVersionsMenuProps) {
  const { desktop_api } = useWindowServices();
  const navigate = useNavigate();
  // The answers of the version commands replace the project the menu lists.
  const [shown, setShown] = useState(project);
  const [clip, setClip] = useState<ClipProposal | null>(null);
  const adapter = useMemo(
    () =>
      create_versions_adapter(
        {
          getProject: () => desktop_api.getProject(project.id),
          createVersions: (versions) => desktop_api.createVersions(project.id, versions),
          updateVersion: (id, patch) => desktop_api.updateVersion(project.id, id, patch),
          setDefaultVersion: (id) => desktop_api.setDefaultVersion(project.id, id),
          deleteVersion: (id) => desktop_api.deleteVersion(project.id, id),
          mainProject: mainDocument,
          open: (id) => navigate(id === 'main' ? { name: 'editor', id: project.id } : { name: 'editor', id: project.id, version: id }),
          changed: setShown,
        },
        shown,
        versionId,
        durationMs,
      ),
    [desktop_api, navigate, project.id, shown, versionId, durationMs, mainDocument],
  );
  if (!app_config.features.versions) return null;
  const host = { adapter, flush, onCreateClip: () => setClip({ startMs: trim.startMs, endMs: trim.endMs, source: 'menu' }) };
  return (
    <>
      {form === 'menu' ? <VersionsMenu {...host} /> : <VersionsPopover {...host} />}
      {clip !== null && <CreateClipDialog proposal={clip} adapter={adapter} durationMs={durationMs} flush={flush} onClose={() => setClip(null)} />}
    </>
  );
}
