import { type FormEvent, useState } from 'react';
import { useBackendClient } from '../../../common/cloud/backend_scope';
import { fields } from '../../../common/record_values';
import { Button } from '../../../common/ui/button';
import { ConfirmDialog, type Confirmation } from '../../../common/ui/confirm_dialog';
import { Field, Input } from '../../../common/ui/field';
import { Select } from '../../../common/ui/select';
import { valid_address } from '../../reviews/contact_parser';
import { PrivateLink } from './private_link';
import { TabEmpty, TabSection } from './tab_section';
import { short_date, type WorkspaceTabProps } from './workspace_tab_props';

const ROLE_OPTIONS = [
  { value: 'manager', label: 'Manager' },
  { value: 'editor', label: 'Editor' },
  { value: 'viewer', label: 'Viewer' },
];
const INVITE_ROLES = [ROLE_OPTIONS[1]!, ROLE_OPTIONS[0]!, ROLE_OPTIONS[2]!];
const role_label = (role: string) => ROLE_OPTIONS.find((one) => one.value === role)?.label ?? role;

type Invited = { readonly link: string | null; readonly email: string };

/** The path of an invitation link the backend sent, whatever origin it carries. */
function invitation_path(link: string): string | null {
  try {
    const address = new URL(link, 'https://invitation.invalid');
    return `${address.pathname}${address.search}`;
  } catch {
    return null;
  }
}

/** The teammates of a client workspace, their roles, and the owner's invitations. */
export function TeamTab({ workspaceId, detail, rights, runner, now }: WorkspaceTabProps) {
  const client = useBackendClient();
  const [confirm, setConfirm] = useState<Confirmation | null>(null);
  const [email, setEmail] = useState('');
  const [role, setRole] = useState('editor');
  const [invited, setInvited] = useState<Invited | null>(null);
  const owner = rights.owner && !detail.workspace.archived;
  const invite = async (event: FormEvent) => {
    event.preventDefault();
    const address = valid_address(email);
    if (address === null) return;
    const reply = fields(await runner.run(() => client.action('invites:sendWorkspaceInvite', { workspaceId, email: address, role }), 'Invitation created'));
    if (reply === null) return;
    setEmail('');
    setInvited({ link: reply.delivery === 'link' && typeof reply.link === 'string' ? invitation_path(reply.link) : null, email: typeof reply.email === 'string' ? reply.email : address });
  };
  return (
    <div className="flex flex-col gap-8">
      <TabSection title="Client teammates">
        {detail.members.length === 0 ? (
          <TabEmpty>The workspace owner has access. Invite teammates to collaborate on this client.</TabEmpty>
        ) : (
          <ul className="divide-y divide-line rounded-xl border border-line bg-surface shadow-xs">
            {detail.members.map((member) => (
              <li key={member.id} className="flex items-center gap-3 px-4 py-3" data-member={member.id}>
                <div className="min-w-0 flex-1">
                  <p className="truncate text-sm font-medium text-fg">{member.name || member.email}</p>
                  <p className="truncate text-xs text-fg-subtle">{member.email}</p>
                </div>
                {owner ? (
                  <>
                    <Select
                      aria-label={`Role of ${member.name || member.email}`}
                      className="w-32"
                      disabled={runner.busy}
                      value={member.role}
                      options={ROLE_OPTIONS}
                      onValueChange={(next) => void runner.run(() => client.mutation('agency:setMember', { workspaceId, memberId: member.id, expectedRevision: member.revision, role: next }), 'Role updated')}
                    />
                    <Button
                      size="sm"
                      variant="ghost"
                      disabled={runner.busy}
                      onClick={() =>
                        setConfirm({
                          confirm: 'Remove access',
                          text: `Remove ${member.name || member.email}'s access to this client workspace?`,
                          run: () => void runner.run(() => client.mutation('agency:setMember', { workspaceId, memberId: member.id, expectedRevision: member.revision }), 'Client access removed'),
                        })
                      }
                    >
                      Remove
                    </Button>
                  </>
                ) : (
                  <span className="text-xs text-fg-subtle">{role_label(member.role)}</span>
                )}
              </li>
            ))}
          </ul>
        )}
      </TabSection>
      {owner && (
        <TabSection title="Invite a teammate">
          <form onSubmit={(event) => void invite(event)} className="flex flex-col gap-3 rounded-xl border border-line bg-surface p-4 shadow-xs">
            <div className="flex items-end gap-3">
              <Field label="Teammate's email" className="flex-1">
                <Input type="email" required value={email} onChange={(event) => setEmail(event.target.value)} />
              </Field>
              <Field label="Client workspace role">
                <Select className="w-36" value={role} options={INVITE_ROLES} onValueChange={setRole} />
              </Field>
              <Button type="submit" variant="primary" disabled={runner.busy || valid_address(email) === null}>
                Send invitation
              </Button>
            </div>
            {invited !== null &&
              (invited.link !== null ? (
                <PrivateLink path={invited.link} note="Email isn't set up here, so send this link to the invited person yourself. It works once, for that email, for seven days." />
              ) : (
                <p className="text-sm text-fg-muted">We emailed {invited.email} a link. One click and they're in this client workspace. Invitations expire after seven days.</p>
              ))}
          </form>
        </TabSection>
      )}
      {detail.invites.length > 0 && (
        <TabSection title="Invitations">
          <ul className="divide-y divide-line rounded-xl border border-line bg-surface shadow-xs">
            {detail.invites.map((invitation) => {
              const open = !invitation.accepted && !invitation.revoked;
              return (
                <li key={invitation.id} className="flex items-center gap-3 px-4 py-3" data-invite={invitation.id}>
                  <div className="min-w-0 flex-1">
                    <p className="truncate text-sm text-fg">{invitation.email}</p>
                    <p className="text-xs text-fg-subtle">
                      {role_label(invitation.role)} · {invitation.accepted ? 'Accepted' : invitation.revoked ? 'Revoked' : invitation.expiresAt === null ? 'Open' : invitation.expiresAt < now ? 'Expired' : `Expires ${short_date(invitation.expiresAt)}`}
                    </p>
                  </div>
                  {owner && open && (
                    <Button size="sm" variant="ghost" disabled={runner.busy} onClick={() => void runner.run(() => client.mutation('agency:revokeInvite', { inviteId: invitation.id }), 'Invitation revoked')}>
                      Revoke invitation
                    </Button>
                  )}
                </li>
              );
            })}
          </ul>
        </TabSection>
      )}
      {confirm !== null && <ConfirmDialog confirmation={confirm} onClose={() => setConfirm(null)} />}
    </div>
  );
}
