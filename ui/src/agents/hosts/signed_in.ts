import { read_account } from '../../common/cloud/account';
import { call_host_command } from './call_host_command';
import type { HostCommands } from './host_commands';

/** Whether the account reply says the app is signed in. */
export async function signed_in(commands: Pick<HostCommands, 'account'>): Promise<boolean> {
  return read_account(await call_host_command(() => commands.account()))?.signedIn === true;
}

/** Bytes of a byte-reply command; a reply of another form is no file. */
export function bytes_reply(reply: unknown): Uint8Array {
  if (reply instanceof Uint8Array) return reply;
  throw new Error('Vantorix could not read the file');
}
