import { read_project_entry } from '../../common/project/project_entry';
import type { LibraryHost } from '../hosts/library_host';

/**
 * The account's video id for a recording an agent names: a project of this computer goes by its
 * copy's id (refused with `not_shared` and its title when it has none); any other id is the account's.
 */
export async function account_video_id(library: Pick<LibraryHost, 'getProject'>, id: string, not_shared: (title: string) => string): Promise<string> {
  let project = null;
  try {
    project = read_project_entry(await library.getProject(id));
  } catch {
    // Not a project on this computer: the id names a video on the account.
  }
  if (project === null) return id;
  if (project.cloud === null) throw new Error(not_shared(project.title));
  return project.cloud.videoId;
}
