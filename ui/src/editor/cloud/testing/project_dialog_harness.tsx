import { type ComponentType, useState } from 'react';
import type { CloudContextValue } from '../../../common/cloud/cloud_context';
import { ALICE } from '../../../common/cloud/testing/accounts';
import type { ProjectEntry } from '../../../common/project/project_entry';
import type { FakeCore } from '../../../desktop/testing/fake_core';
import { render_in_main_window } from '../../../desktop/testing/frame_harness';

/** A cloud dialog of the editor: the project it shows and where the projects the core answers go. */
export type ProjectDialog = ComponentType<{ readonly project: ProjectEntry; readonly onProjectChange: (project: ProjectEntry) => void }>;

/** The editor's side: it shows every project the dialog hands back, and keeps them in `seen`. */
function Host({ dialog: Dialog, start, seen }: { readonly dialog: ProjectDialog; readonly start: ProjectEntry; readonly seen: ProjectEntry[] }) {
  const [project, setProject] = useState(start);
  return (
    <Dialog
      project={project}
      onProjectChange={(next) => {
        seen.push(next);
        setProject(next);
      }}
    />
  );
}

/** Draws the dialog's toolbar button in the main window over `core`, signed in as Alice unless `cloud` says otherwise. */
export function render_project_dialog(
  dialog: ProjectDialog,
  core: FakeCore,
  start: ProjectEntry,
  cloud: Partial<CloudContextValue> = { status: 'signedIn', account: ALICE },
) {
  const seen: ProjectEntry[] = [];
  const rendered = render_in_main_window(<Host dialog={dialog} start={start} seen={seen} />, { core, cloud });
  return { ...rendered, seen };
}
