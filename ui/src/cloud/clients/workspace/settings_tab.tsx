import { type FormEvent, useState } from 'react';
import { useBackendClient } from '../../../common/cloud/backend_scope';
import { Button } from '../../../common/ui/button';
import { Checkbox } from '../../../common/ui/checkbox';
import { Field, Input } from '../../../common/ui/field';
import { TabSection } from './tab_section';
import type { WorkspaceTabProps } from './workspace_tab_props';

const LONGEST = 120;

/** The workspace's name, client and branding, and its archive switch; read-only for those who do not manage it. */
export function SettingsTab(props: WorkspaceTabProps) {
  // A new revision of the workspace builds the form afresh from it.
  return <SettingsForm key={props.detail.workspace.revision} {...props} />;
}

function SettingsForm({ workspaceId, detail, runner }: WorkspaceTabProps) {
  const client = useBackendClient();
  const { workspace, role } = detail;
  const mayManage = role === 'owner' || role === 'manager';
  const [form, setForm] = useState({ name: workspace.name, client: workspace.client, brandName: workspace.brandName, brandColor: workspace.brandColor, archived: workspace.archived });
  const complete = form.name.trim() !== '' && form.client.trim() !== '' && form.brandName.trim() !== '';
  const save = (event: FormEvent) => {
    event.preventDefault();
    if (!complete || !mayManage) return;
    const args = { workspaceId, expectedRevision: workspace.revision, name: form.name.trim(), client: form.client.trim(), brandName: form.brandName.trim(), brandColor: form.brandColor, archived: form.archived, templateId: workspace.templateId };
    void runner.run(() => client.mutation('agency:updateWorkspace', args), 'Workspace updated');
  };
  const text = (key: 'name' | 'client' | 'brandName', label: string) => (
    <Field label={label}>
      <Input required readOnly={!mayManage} maxLength={LONGEST} value={form[key]} onChange={(event) => setForm({ ...form, [key]: event.target.value })} />
    </Field>
  );
  return (
    <TabSection title="Client branding & workspace">
      <form onSubmit={save} className="grid max-w-2xl grid-cols-2 gap-4 rounded-xl border border-line bg-surface p-4 shadow-xs" data-workspace-settings>
        {text('name', 'Workspace name')}
        {text('client', 'Client')}
        {text('brandName', 'Brand name')}
        <Field label="Brand color">
          <Input type="color" disabled={!mayManage} value={form.brandColor} onChange={(event) => setForm({ ...form, brandColor: event.target.value })} className="h-9 w-20 p-1" />
        </Field>
        <Checkbox className="col-span-2" disabled={!mayManage} checked={form.archived} onCheckedChange={(archived) => setForm({ ...form, archived })} label="Archive this workspace and close its guest links" />
        {mayManage && (
          <div className="col-span-2 flex justify-end">
            <Button type="submit" variant="primary" disabled={runner.busy || !complete}>
              Save workspace settings
            </Button>
          </div>
        )}
      </form>
    </TabSection>
  );
}
