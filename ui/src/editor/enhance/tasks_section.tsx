import { useState } from 'react';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { toast } from '../../common/ui/toast';
import type { CloudSectionProps } from './interactions_section';
import { useCloudAction } from './use_cloud_action';

/** Tasks of the recording's copy: proposals from an analysis to accept or reject, and tasks added at the playhead. */
export function TasksSection({ cloud, editedPlayheadMs }: Pick<CloudSectionProps, 'cloud' | 'editedPlayheadMs'>) {
  const action = useCloudAction(cloud);
  const [title, setTitle] = useState('');
  const lists = cloud.state.kind === 'ready' ? cloud.state.lists : null;
  const analyze = async () => {
    const reply = await action.run('generateTaskProposals', null, null, 'Could not analyze tasks');
    if (reply === undefined) return;
    const record = reply as { count?: unknown; usedAi?: unknown } | null;
    const count = typeof record?.count === 'number' ? record.count : 0;
    toast.success(count === 0 ? 'No concrete tasks found' : `${count} ${record?.usedAi === true ? 'AI-assisted' : 'local'} task proposals ready`);
  };
  return (
    <div className="flex flex-col gap-2">
      <Button size="sm" className="self-start" disabled={action.busy} onClick={() => void analyze()}>
        Analyze video
      </Button>
      <form
        className="flex items-end gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          if (title.trim() === '') return;
          void action.run('createTask', { title: title.trim(), sourceTimestampMs: Math.round(editedPlayheadMs()) }, 'Task created', 'Could not create the task').then((reply) => reply !== undefined && setTitle(''));
        }}
      >
        <Field label="Task title" className="flex-1">
          <Input value={title} onChange={(event) => setTitle(event.target.value)} />
        </Field>
        <Button type="submit" size="sm" disabled={action.busy || title.trim() === ''}>
          Add at playhead
        </Button>
      </form>
      {lists?.taskProposals.map((proposal) => (
        <div key={proposal.id} className="flex items-center gap-2 text-xs" data-task-proposal={proposal.id}>
          <span className="min-w-0 flex-1 truncate text-fg">{proposal.title}</span>
          <Button size="xs" disabled={action.busy} onClick={() => void action.run('acceptTaskProposal', { proposalId: proposal.id }, null, 'Could not accept the task')}>
            Accept
          </Button>
          <Button size="xs" variant="ghost" disabled={action.busy} onClick={() => void action.run('rejectTaskProposal', { proposalId: proposal.id }, null, 'Could not reject the task')}>
            Reject
          </Button>
        </div>
      ))}
      {lists?.tasks.map((task) => (
        <label key={task.id} className="flex items-center gap-2 text-xs text-fg" data-task={task.id}>
          <input type="checkbox" className="size-3.5 accent-primary" checked={task.status === 'done'} disabled={action.busy} onChange={() => void action.run('updateTask', { taskId: task.id, status: task.status === 'done' ? 'todo' : 'done' }, null, 'Could not update the task')} />
          {task.title}
        </label>
      ))}
    </div>
  );
}
