/**
 * The one action flag of the organisation-only rules, shared by every view of a window: set before
 * the automatic organisation switch or the save that turns organisations on, cleared only by a
 * successful save, so the automatic switch happens at most once per window. Main thread only.
 */
export class OrgOnlyLatch {
  #set = false;

  get is_set(): boolean {
    return this.#set;
  }

  set(): void {
    this.#set = true;
  }

  clear(): void {
    this.#set = false;
  }
}
