import { Briefcase, ExternalLink, FolderMinus } from 'lucide-react';
import { useState } from 'react';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import type { ClientWorkspaceSubmenuProps } from '../../common/cloud/item_sharing';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { backend_error_text } from '../../common/error_text';
import { MenuItem, MenuLabel, MenuSub, MenuSubContent, MenuSubTrigger } from '../../common/ui/menu';
import { toast } from '../../common/ui/toast';
import { candidate_workspaces, read_client_workspaces, video_assignment } from './client_workspaces';

const FAILED = "That didn't work. Try again.";

/** "Add to client workspace" or "In workspace: {name}" in a cloud video's menu. */
export function ClientWorkspaceSubmenu({ videoId, onRemove, onOpenWorkspace }: ClientWorkspaceSubmenuProps) {
  const cloud = useCloud();
  const client = backend_ready(cloud) ? cloud.client : null;
  const workspacesQuery = useOptionalQuery(client, 'agency:workspaces');
  const assignmentsQuery = useOptionalQuery(client, 'agency:libraryAssignments');
  const [busy, setBusy] = useState(false);

  if (client === null) return null;
  if (workspacesQuery.status === 'failed' || assignmentsQuery.status === 'failed') {
    return (
      <MenuItem icon={<Briefcase />} disabled>
        Client workspaces aren't available
      </MenuItem>
    );
  }
  if (workspacesQuery.status === 'pending' || assignmentsQuery.status === 'pending') {
    return (
      <MenuItem icon={<Briefcase />} disabled>
        Client workspaces…
      </MenuItem>
    );
  }
  const workspaces = read_client_workspaces(workspacesQuery.answer);
  const assignment = video_assignment(assignmentsQuery.answer, videoId, workspaces);
  const candidates = candidate_workspaces(workspaces);
  if (assignment === null && candidates.length === 0) return null;

  const assign = async (workspaceId: string, name: string) => {
    setBusy(true);
    try {
      await client.mutation('agency:assignVideo', { workspaceId, videoId });
      toast.success(`Added to ${name}`);
    } catch (error) {
      toast.error(backend_error_text(error, FAILED));
    } finally {
      setBusy(false);
    }
  };
  const remove = async () => {
    await client.mutation('agency:unassignVideo', { videoId });
  };

  if (assignment !== null) {
    const { workspaceId, workspaceName } = assignment;
    return (
      <MenuSub>
        <MenuSubTrigger icon={<Briefcase />} data-workspace-submenu="assigned">
          In workspace: {workspaceName}
        </MenuSubTrigger>
        <MenuSubContent label="Client workspace">
          {onOpenWorkspace !== undefined && workspaceId !== null && (
            <MenuItem icon={<ExternalLink />} onSelect={() => onOpenWorkspace(workspaceId)}>
              Open {workspaceName}
            </MenuItem>
          )}
          <MenuItem icon={<FolderMinus />} tone="danger" onSelect={() => onRemove(workspaceName, remove)}>
            Remove from workspace
          </MenuItem>
        </MenuSubContent>
      </MenuSub>
    );
  }
  return (
    <MenuSub>
      <MenuSubTrigger icon={<Briefcase />} data-workspace-submenu="add">
        Add to client workspace
      </MenuSubTrigger>
      <MenuSubContent label="Client workspaces">
        <MenuLabel>Client workspaces</MenuLabel>
        {candidates.map((workspace) => (
          <MenuItem key={workspace.id} disabled={busy} onSelect={() => void assign(workspace.id, workspace.name)}>
            {workspace.name}
          </MenuItem>
        ))}
      </MenuSubContent>
    </MenuSub>
  );
}
